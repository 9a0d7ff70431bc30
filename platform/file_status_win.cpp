/*
 * Answers path queries by opening the path with win::open_for_status and reading the handle, so
 * links are followed to their targets.
 */
#include "platform/file_status.h"
#include "platform/win_handle.h"
#include "platform/win_stamp.h"

namespace vantorel {

bool path_exists(const NativeString& path) {
    // Opening follows links, so a dangling link does not count.
    return !path.empty() && win::open_for_status(path).valid();
}

std::optional<FileStamp> file_stamp(const NativeString& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a disk file that is not a folder gets a stamp: pipes, devices and folders give nothing.
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return win::stamp_of(file.get(), info);
}

}  // namespace vantorel
