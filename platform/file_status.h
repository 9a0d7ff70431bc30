#pragma once
// Single-path status queries.

#include <cstdint>
#include <optional>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace vantorel {

// True when `path` names something that exists, following links (a dangling
// link does not count).
bool path_exists(const NativeString& path);

// What shows a file unchanged between two looks at it: the same file, the
// same size, the same modification time (in the platform's own units).
struct FileStamp {
    FileIdentity identity{};
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file `path` names, following links, from its
// status alone; nothing when it is gone or is not a regular file.
std::optional<FileStamp> file_stamp(const NativeString& path);

}  // namespace vantorel
