#pragma once
// Entries with their own status: what an entry is itself, never what a link
// points to. For work that must not be redirected by links, such as sizing
// or emptying a folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

enum class OwnKind {
    file,    // a regular file (on Windows: any entry that is not a folder or a link)
    folder,  // a real folder
    link,    // a symbolic link or a junction, whatever it points to
    other,   // FIFOs, sockets, devices
};

struct EntryStatus {
    OwnKind kind = OwnKind::other;
    std::uint64_t size = 0;  // bytes; meaningful for files
    std::int64_t mtime = 0;  // seconds since the epoch, UTC
};

struct OwnEntry {
    NativeString name;
    EntryStatus status;
};

// The status of `path` following links (never `OwnKind::link`), or nothing
// when it cannot be read (a dangling link, a missing path).
std::optional<EntryStatus> status_following(const NativeString& path);

}  // namespace vantorel
