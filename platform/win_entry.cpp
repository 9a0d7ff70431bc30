#include "platform/win_entry.h"

#include "platform/win_path.h"

namespace vantorel::win {

// Reads an entry as its folder lists it by searching for its exact name and closing the search at
// once; dwReserved0 holds the reparse tag only when the reparse attribute is set, so other entries
// get tag 0.
std::optional<ListedEntry> listed_entry(const NativeString& path) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(extended_path(path).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    ::FindClose(search);
    const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return ListedEntry{found.dwFileAttributes, reparse ? found.dwReserved0 : 0};
}

}  // namespace vantorel::win
