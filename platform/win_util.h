#pragma once
// Helpers shared by the Windows implementations of the platform layer.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX  // MinGW's headers define it already
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/entry_status.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/native_path.h"
#include "platform/windows_names.h"

namespace vantorel::win {

// The system's text for `code` (GetLastError()), as UTF-8; the common
// errors are said in Chinese first (see system_error.h).
std::string error_text(DWORD code);
inline std::string last_error_text() {
    return error_text(::GetLastError());
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    // Gives the handle up to the caller, who closes it.
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_;
};

// `path` made absolute by the system's rules ("." and ".." resolved by
// their text, "/" turned into a backslash); unchanged when that fails.
NativeString full_path(NativeView path);

// The form of `path` that every file-system call is given: the
// extended-length form ("\\?\C:\..." or "\\?\UNC\server\..."), which may be
// 32,767 characters long and which the system takes exactly as written. An
// absolute path without "." or ".." names is one the program built (a root
// made absolute once by `typed_path`, names appended as listed) and is only
// prefixed: the old rules would strip a name's trailing dots and spaces and
// turn "nul" or "con.txt" into devices. Other text (relative, or holding "."
// or "..") is typed text and is resolved by the system's rules first. Paths
// in the extended form are kept; a drive or share path in the device form
// ("\\.\C:\...") is put in the extended form, since the system would apply
// the old rules to every name of it; other devices ("\\.\NUL") are kept.
NativeString extended_path(NativeView path);

using windows_names::drive_or_share_path;
using windows_names::in_device_namespace;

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

// Opens `path` for reading its attributes only, following links; works for
// folders too.
inline Handle open_for_status(const NativeString& path) {
    return Handle(::CreateFileW(extended_path(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Opens entry `name` of the open folder `folder` relative to it, with the
// system's own relative open: the folder held is the one reached, whatever
// has happened to its path since. `options` are the system's open options
// (FILE_OPEN_REPARSE_POINT to open a link itself, FILE_DIRECTORY_FILE, ...).
// On failure the handle is invalid and the thread's last error is set.
Handle open_relative(HANDLE folder, NativeView name, ACCESS_MASK access, ULONG share,
                     ULONG options);

// Renames the open entry `entry` to `name` in the open folder `folder`,
// never replacing an entry of that name. The system's own call is used:
// the Win32 one takes a bare name as relative to the working folder under
// some systems (Wine). On failure the thread's last error is set.
bool rename_in_folder(HANDLE entry, HANDLE folder, NativeView name);

// Marks the open entry for deletion when its last handle closes; the name
// goes at once where the system allows (POSIX semantics). A read-only file
// goes too: the user asked for it to go. Older systems lack that form:
// there the read-only attribute is cleared first, which needs the handle to
// have been opened with FILE_WRITE_ATTRIBUTES.
bool mark_for_deletion(HANDLE entry);

// The identity of an open file: the 128-bit file id where the system
// offers it (ReFS needs all of it), otherwise the 64-bit file index.
FileIdentity identity_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info);

// Seconds since the Unix epoch of a FILETIME (100 ns ticks since 1601).
inline std::int64_t unix_seconds(const FILETIME& time) {
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    const std::int64_t since_1970 = ticks - 116444736000000000LL;
    std::int64_t seconds = since_1970 / 10000000;
    if (since_1970 % 10000000 < 0) {
        --seconds;
    }
    return seconds;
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

// Nanoseconds since the Unix epoch of a time in 100 ns ticks since 1601.
inline std::int64_t unix_nanoseconds(std::int64_t ticks) {
    return (ticks - 116444736000000000LL) * 100;
}

// The stamp of an opened file. The change time comes from the file's basic
// information; where the system does not give it, it stays 0.
inline FileStamp stamp_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    FILE_BASIC_INFO basic{};
    const bool has_basic =
        ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0;
    return FileStamp{
        identity_of(file, info),
        join(info.nFileSizeHigh, info.nFileSizeLow),
        unix_nanoseconds(static_cast<std::int64_t>(
            join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))),
        has_basic ? unix_nanoseconds(basic.ChangeTime.QuadPart) : 0,
    };
}

}  // namespace vantorel::win

#endif
