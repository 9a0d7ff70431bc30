#pragma once
// File records for tests, in the order a test wants rather than the order a
// folder listing happens to give.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel::testing {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// A file as a test wants it recorded: its size (and time) as given, which
// may differ from the file's own (a record made before the file changed).
struct RecordSpec {
    NativeString path;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
};

// The size of the file at `path` from its status; 0 when there is none.
inline std::uint64_t size_on_disk(const NativeString& path) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Records of `files` in the given order, in one table. Each file's folder
// is a folder of the table given by its whole path.
inline Records records_from(const std::vector<RecordSpec>& files) {
    FileTableBuilder table;
    std::map<NativeString, std::uint32_t> folders;
    for (const RecordSpec& file : files) {
        const auto separator = file.path.find_last_of(kPathSeparator);
        const NativeString folder = file.path.substr(0, separator);
        const auto [slot, added] = folders.try_emplace(folder, 0);
        if (added) {
            slot->second = table.add_top_folder(folder);
        }
        table.add_file(slot->second, NativeView(file.path).substr(separator + 1), file.size,
                       file.mtime);
    }
    return Records(table.finish());
}

inline Records records_of(const std::vector<NativeString>& paths) {
    std::vector<RecordSpec> files;
    for (const NativeString& path : paths) {
        files.push_back({path, size_on_disk(path)});
    }
    return records_from(files);
}

// The record of the file at `path`; its size from the file's status unless
// `size` says otherwise.
inline RecordPtr record_of(const NativeString& path, std::optional<std::uint64_t> size = {}) {
    return records_from({{path, size.value_or(size_on_disk(path))}}).ptr(0);
}

// The records as handles, for lists that hold them.
inline std::vector<RecordPtr> handles(const Records& records) {
    std::vector<RecordPtr> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.push_back(records.ptr(i));
    }
    return out;
}

}  // namespace vantorel::testing
