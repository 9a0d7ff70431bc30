#include "platform/file_ops.h"
#include "platform/win_util.h"

namespace vantorel {

OpError delete_file(const NativeString& path) {
    // DeleteFileW removes a file link itself and refuses folders.
    if (!::DeleteFileW(path.c_str())) {
        return win::last_error_text();
    }
    return std::nullopt;
}

OpError remove_empty_folder(const NativeString& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return win::last_error_text();
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return std::string("not a folder: a link or junction");
    }
    // RemoveDirectoryW fails on a folder that has content.
    if (!::RemoveDirectoryW(path.c_str())) {
        return win::last_error_text();
    }
    return std::nullopt;
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace vantorel
