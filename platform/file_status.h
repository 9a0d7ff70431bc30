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
// same size, the same modification time and the same change time. The
// change time moves on every write and every change of the status, and no
// program can set it back, so a file rewritten with its times restored has
// another stamp. Times are nanoseconds since the Unix epoch, at the file
// system's own resolution: two changes within one tick of it (up to two
// seconds, on FAT) can share a stamp.
struct FileStamp {
    FileIdentity identity{};
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The coarsest tick of the file systems' times (FAT's two seconds), in the
// stamps' nanoseconds: a change this close to a look at a file may not show
// in its stamp.
inline constexpr std::int64_t kStampTimeTick = 2'000'000'000;

// The stamp of the regular file `path` names, following links, from its
// status alone; nothing when it is gone or is not a regular file.
std::optional<FileStamp> file_stamp(const NativeString& path);

}  // namespace vantorel
