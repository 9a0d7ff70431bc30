/*
 * Measures a drive's main folders and turns their sizes into percentage rows. Each existing folder
 * is sized with get_folder_size at the default depth, and folder_shares divides each size by their
 * sum.
 */
#include "cleanup/core/drive_analysis.h"

#include <algorithm>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/folder_size.h"
#include "platform/file_status.h"

namespace vantorel {

std::vector<FolderSize> measure_main_folders(const NativeString& drive) {
    std::vector<FolderSize> sizes;
    for (const char* name : kMainFolders) {
        const NativeString path = windows_join(drive, native_from_utf8(name));
        // A missing folder is left out rather than shown as a zero row.
        if (path_exists(path)) {
            sizes.push_back({name, get_folder_size(path)});
        }
    }
    return sizes;
}

std::vector<FolderShare> folder_shares(const std::vector<FolderSize>& sizes) {
    std::uint64_t total = 0;
    for (const FolderSize& folder : sizes) {
        total += folder.size;
    }
    std::vector<FolderShare> rows;
    for (const FolderSize& folder : sizes) {
        const double share =
            total == 0 ? 0.0 : static_cast<double>(folder.size) / static_cast<double>(total) * 100;
        rows.push_back({folder.name, folder.size, share});
    }
    // The stable sort keeps equal sizes in measuring order. A zero total gives every row a share
    // of 0.
    std::ranges::stable_sort(rows, std::ranges::greater{}, &FolderShare::size);
    return rows;
}

}  // namespace vantorel
