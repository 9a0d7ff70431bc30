#include <random>

#include "platform/replacing_file.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

NativeString temporary_beside(const NativeString& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::size_t start = separator == NativeString::npos ? 0 : separator + 1;
    std::random_device random;
    return path.substr(0, start) + L"." + path.substr(start, 200) + L"." +
           std::to_wstring(random() % 1000000) + L".vantorel-tmp";
}

// Writes everything through `file` and closes it; the error code, or 0.
DWORD write_and_close(HANDLE file, const std::function<void(std::ostream&)>& write) {
    DWORD error = 0;
    detail::SinkBuffer buffer([&](const char* data, std::size_t size) {
        while (size > 0) {
            DWORD put = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            if (!::WriteFile(file, data, chunk, &put, nullptr)) {
                error = ::GetLastError();
                return false;
            }
            data += put;
            size -= put;
        }
        return true;
    });
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (!out && error == 0) {
        error = ERROR_WRITE_FAULT;
    }
    if (!::CloseHandle(file) && error == 0) {
        error = ::GetLastError();
    }
    return error;
}

// A device (NUL, CON, a named pipe) at `path` is written into, never
// replaced; nothing when `path` is not one.
std::optional<HANDLE> open_device(const NativeString& path) {
    const HANDLE existing = ::CreateFileW(win::extended_path(path).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    if (::GetFileType(existing) != FILE_TYPE_DISK) {
        return existing;
    }
    ::CloseHandle(existing);
    return std::nullopt;
}

}  // namespace

OpError write_file_replacing(const NativeString& path,
                             const std::function<void(std::ostream&)>& write) {
    if (const std::optional<HANDLE> device = open_device(path)) {
        const DWORD error = write_and_close(*device, write);
        return error == 0 ? OpError() : OpError(win::error_text(error));
    }
    const NativeString temporary = win::extended_path(temporary_beside(path));
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return win::last_error_text();
    }
    DWORD error = write_and_close(file, write);
    if (error == 0 && !::MoveFileExW(temporary.c_str(), win::extended_path(path).c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
    }
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());
        return win::error_text(error);
    }
    return std::nullopt;
}

}  // namespace vantorel
