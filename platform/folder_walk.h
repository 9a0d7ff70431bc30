#pragma once
// Listing folders with the platform's own calls, for the walks built on
// them (the scan, the empty-folder search): what an entry is, how a listing
// went, and the file system a walk stays on.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

struct FileStatus {
    std::uint64_t size = 0;
    std::int64_t mtime = 0;  // seconds since the epoch, UTC
    bool link = false;       // the entry is a link; the status is its target's
    // Bytes the entry takes on its disk (for a link, the link itself).
    std::uint64_t allocated = 0;
    // For a file with more than one name (hard links): what makes its names
    // one file. Nothing for a file with one name, and for a link.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> several_names;  // device, file number
    // Where a listing does not tell how many names a file has (Windows):
    // the file's number, the same for all its names on the walk's volume,
    // for the scan to compare once the walk is done; 0 when not known.
    std::uint64_t file_number = 0;
};

// The file system a walk stays on, read from its top folder. A folder below
// it on another file system or another mount (a mount point, a bind mount)
// is not entered: the walk lists it as a folder and goes no further, as
// `du -x` does. On Windows volumes and junctions below a folder are links,
// never entered anyway, and every folder reads as on the walk's file system.
struct WalkFence {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;
    // Windows: the volume numbers its files for good, every name of a file
    // with the file's number, so listings give them (see FileStatus).
    bool lasting_file_numbers = false;
    friend bool operator==(const WalkFence&, const WalkFence&) = default;
};

// The file system of the folder `path`; nothing when it cannot be opened.
std::optional<WalkFence> walk_fence(const NativeString& path);

// How listing a folder went.
enum class FolderRead {
    listed,
    gone,               // no longer there, or no longer a folder
    unreadable,         // there, but it could not be listed (to the end)
    out_of_handles,     // the process has no descriptor or handle left: try again later
    other_file_system,  // on another file system or mount than the walk's: not entered
};

enum class EntryKind {
    folder,          // a real folder
    link_to_folder,  // a symbolic link (or junction) whose target is a folder
    other,           // anything else: files, dangling links, special files
};

struct FolderEntry {
    NativeString name;
    EntryKind kind = EntryKind::other;
};

// The entries of one folder in listing order ("." and ".." left out), or
// nothing when it cannot be listed (or lies outside `stay_on`, if given).
std::optional<std::vector<FolderEntry>> list_folder(const NativeString& path,
                                                    const WalkFence* stay_on = nullptr);

// Whether a folder has no entry at all (hidden ones count as entries); nothing
// when it cannot be listed (or lies outside `stay_on`, if given). Reads no
// further than the first entry.
std::optional<bool> is_empty_folder(const NativeString& path, const WalkFence* stay_on = nullptr);

}  // namespace vantorel
