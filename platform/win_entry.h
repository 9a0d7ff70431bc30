#pragma once
// Entries as Windows lists them: which reparse points are links, what a
// listing means, an entry's own status.
#ifdef _WIN32

#include <cstdint>
#include <optional>

#include "platform/entry_status.h"
#include "platform/native_path.h"
#include "platform/win_api.h"
#include "platform/windows_ticks.h"

namespace vantorel::win {

// Tags of reparse points that keep the system's own data about an ordinary
// file or folder: cloud files and folders (OneDrive and other providers),
// deduplicated, compressed (WOF), projected, tiered (HSM) and synchronised
// files, placeholders, and app-execution aliases.
inline bool is_data_reparse_tag(DWORD tag) {
    constexpr DWORD kCloudMask = 0xFFFF0FFF, kCloud = 0x9000001A;  // IO_REPARSE_TAG_CLOUD_0..F
    switch (tag) {
        case 0xC0000004:  // HSM
        case 0x80000006:  // HSM2
        case 0x80000007:  // SIS
        case 0x80000012:  // DFSR
        case 0x80000013:  // DEDUP
        case 0x80000015:  // FILE_PLACEHOLDER
        case 0x80000017:  // WOF
        case 0x8000001B:  // APPEXECLINK
        case 0x9000001C:  // PROJFS
        case 0x8000001E:  // STORAGE_SYNC
        case 0x80000021:  // ONEDRIVE
            return true;
        default:
            return (tag & kCloudMask) == kCloud;
    }
}

// Reparse points that are links: all but those whose tag is one of the
// system's data tags above, which mark an ordinary file or folder that the
// walk lists and enters like any other. So symbolic links, junctions and the
// other name surrogates (WSL's links) are links, and so is any tag not
// known, and tag 0, which is never a tag on Windows: Wine lists a Linux
// symbolic link to a folder as a reparse point with tag 0.
inline bool is_link(DWORD attributes, DWORD reparse_tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !is_data_reparse_tag(reparse_tag);
}

// Whether a handle opened on an entry without following a link
// (FILE_OPEN_REPARSE_POINT), whose attributes are `opened_attributes`,
// went through the link its folder lists there: the listing shows a link,
// the handle no reparse point at all. Windows never does that; Wine does
// for a Linux symbolic link to a folder, and a handle that went through
// must not be acted on: removing what it holds removes the link's target.
inline bool went_through_link(DWORD listed_attributes, DWORD listed_tag, DWORD opened_attributes) {
    return is_link(listed_attributes, listed_tag) &&
           (opened_attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// An entry as its folder lists it.
struct ListedEntry {
    DWORD attributes = 0;
    DWORD reparse_tag = 0;  // for a reparse point
};

// The entry `path` names as its folder lists it; nothing for a root or when
// it cannot be listed. Where a handle may go through a link (see
// went_through_link), the listing still shows the link.
std::optional<ListedEntry> listed_entry(const NativeString& path);

// Whether a listing that found no entry at all, failing with `find_error`,
// means an empty folder. Every folder lists "." and ".." except the root of
// a drive: an empty drive (a blank USB stick) finds nothing, which must read
// as empty, not as unlistable. `folder_attributes` are the folder's own.
inline bool listing_found_nothing(DWORD find_error, DWORD folder_attributes) {
    return find_error == ERROR_FILE_NOT_FOUND && folder_attributes != INVALID_FILE_ATTRIBUTES &&
           (folder_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Attributes of online-only and offline files (MinGW's headers lack the
// first two).
inline constexpr DWORD kRecallOnOpen = 0x00040000;        // FILE_ATTRIBUTE_RECALL_ON_OPEN
inline constexpr DWORD kRecallOnDataAccess = 0x00400000;  // FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS

// True when reading the file's bytes would fetch them from remote storage
// (a cloud file that is not on this computer, an offline file): reading it
// would download it.
inline bool reading_recalls(DWORD attributes) {
    return (attributes & (kRecallOnOpen | kRecallOnDataAccess | FILE_ATTRIBUTE_OFFLINE)) != 0;
}

// Seconds since the Unix epoch of a FILETIME (100 ns ticks since 1601).
inline std::int64_t unix_seconds(const FILETIME& time) {
    return unix_seconds_of_ticks((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                 time.dwLowDateTime);
}

// An entry's own status from its attributes, reparse tag, size and
// modification time: a link (of any target) is a link.
inline EntryStatus entry_status_of(DWORD attributes, DWORD reparse_tag, std::uint64_t size,
                                   const FILETIME& written) {
    const OwnKind kind = is_link(attributes, reparse_tag)          ? OwnKind::link
                         : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? OwnKind::folder
                                                                   : OwnKind::file;
    return {kind, size, unix_seconds(written)};
}

}  // namespace vantorel::win

#endif
