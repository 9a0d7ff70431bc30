#pragma once
// File records for tests, in the order a test wants rather than the order a
// folder listing happens to give.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel::testing {

// The record of the file at `path`; its size from the file's status unless
// `size` says otherwise (a record made before the file changed).
inline RecordPtr record_of(const NativeString& path, std::optional<std::uint64_t> size = {}) {
    std::error_code error;
    const std::uint64_t on_disk = std::filesystem::file_size(path, error);
    const auto separator = path.find_last_of(kPathSeparator);
    return std::make_shared<const FileRecord>(
        make_file_record(path.substr(0, separator), NativeView(path).substr(separator + 1),
                         size.value_or(error ? 0 : on_disk), {}));
}

inline std::vector<RecordPtr> records_of(const std::vector<NativeString>& paths) {
    std::vector<RecordPtr> records;
    for (const NativeString& path : paths) {
        records.push_back(record_of(path));
    }
    return records;
}

}  // namespace vantorel::testing
