#pragma once
// File records for tests, in the order a test wants rather than the order a
// folder listing happens to give.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel::testing {

// The record of the file at `path`; its size from the file's status unless
// `size` says otherwise (a record made before the file changed).
inline RecordPtr record_of(const std::string& path, std::optional<std::uint64_t> size = {}) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    const auto slash = path.find_last_of('/');
    return std::make_shared<const FileRecord>(
        make_file_record(path.substr(0, slash), NativeView(path).substr(slash + 1),
                         size.value_or(static_cast<std::uint64_t>(status.st_size)), {}));
}

inline std::vector<RecordPtr> records_of(const std::vector<std::string>& paths) {
    std::vector<RecordPtr> records;
    for (const std::string& path : paths) {
        records.push_back(record_of(path));
    }
    return records;
}

}  // namespace vantorel::testing
