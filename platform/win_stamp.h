#pragma once
// The identity and stamp of an open file on Windows.
#ifdef _WIN32

#include <cstdint>

#include "platform/file_status.h"
#include "platform/win_api.h"
#include "platform/windows_ticks.h"

namespace vantorel::win {

// The identity of an open file: the 128-bit file id where the system
// offers it (ReFS needs all of it), otherwise the 64-bit file index.
FileIdentity identity_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info);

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
        unix_nanoseconds_of_ticks(static_cast<std::int64_t>(
            join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))),
        has_basic ? unix_nanoseconds_of_ticks(basic.ChangeTime.QuadPart) : 0,
    };
}

}  // namespace vantorel::win

#endif
