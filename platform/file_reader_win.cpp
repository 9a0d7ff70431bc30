#include <algorithm>

#include "platform/file_reader.h"
#include "platform/win_entry.h"
#include "platform/win_path.h"
#include "platform/win_stamp.h"

namespace vantorel {
namespace {

HANDLE as_handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

std::optional<FileReader> FileReader::open(const NativeString& path, Failure* why) {
    const auto fail = [why](Failure failure) {
        if (why != nullptr) {
            *why = failure;
        }
        return std::nullopt;
    };
    const NativeString extended = win::extended_path(path);
    // An online-only cloud file (or an offline one) would be downloaded by
    // reading it, so it is never read. Its attributes are checked before
    // opening, since opening some of them already fetches them, and again on
    // the opened file for a link's target.
    const DWORD attributes = ::GetFileAttributesW(extended.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return fail(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                        ? Failure::gone
                        : Failure::unreadable);
    }
    if (win::reading_recalls(attributes)) {
        return fail(Failure::not_a_file);
    }
    // Sharing everything lets other programs keep using (and even delete)
    // the file while it is read. Folders fail here without
    // FILE_FLAG_BACKUP_SEMANTICS; pipes and devices are refused below.
    const HANDLE handle = ::CreateFileW(
        extended.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_NO_RECALL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return fail(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                        ? Failure::gone
                        : Failure::unreadable);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        win::reading_recalls(info.dwFileAttributes)) {
        ::CloseHandle(handle);
        return fail(Failure::not_a_file);
    }
    return FileReader(reinterpret_cast<std::intptr_t>(handle), win::stamp_of(handle, info));
}

std::optional<std::size_t> FileReader::read(std::span<std::byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(as_handle(handle_), buffer.data() + filled, chunk, &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

void FileReader::close() {
    if (handle_ != kNoHandle) {
        ::CloseHandle(as_handle(handle_));
        handle_ = kNoHandle;
    }
}

}  // namespace vantorel
