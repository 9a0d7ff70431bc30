/*
 * Reads a path's status from the file information of a handle opened for it.
 */
#include "platform/entry_status.h"
#include "platform/win_entry.h"
#include "platform/win_handle.h"

namespace vantorel {

std::optional<EntryStatus> status_following(const NativeString& path) {
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (path.empty() || !file.valid() || !::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    // Clearing the reparse bit keeps the result from ever being a link, and the size joins two
    // 32-bit halves (high 1, low 0 gives 4294967296).
    return win::entry_status_of(
        info.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT, 0,
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
        info.ftLastWriteTime);
}

}  // namespace vantorel
