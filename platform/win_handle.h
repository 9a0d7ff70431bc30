#pragma once
// Handles on Windows: a handle that closes itself, opening and acting on
// entries through open handles, and the system's error texts.
#ifdef _WIN32

#include <string>
#include <utility>

#include "platform/native_path.h"
#include "platform/win_api.h"
#include "platform/win_path.h"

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

}  // namespace vantorel::win

#endif
