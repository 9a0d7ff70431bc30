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

#include <string>

#include "platform/native_path.h"

namespace vantorel::win {

// The system's text for `code` (GetLastError()), as UTF-8.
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
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opens `path` for reading its attributes only, following links; works for
// folders too.
inline Handle open_for_status(const NativeString& path) {
    return Handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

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

}  // namespace vantorel::win

#endif
