#include "space/core/folder_items.h"

#include <algorithm>

namespace vantorel {

std::vector<FolderItem> items_by_size(const FolderTotals& totals, std::uint32_t folder,
                                      std::uint64_t min_bytes, LeftOut* left_out) {
    std::vector<FolderItem> items;
    const auto keep = [&](FolderItem item) {
        if (item.bytes >= min_bytes) {
            items.push_back(item);
        } else if (left_out != nullptr) {
            ++left_out->count;
            left_out->bytes += item.bytes;
        }
    };
    for (const std::uint32_t child : totals.subfolders(folder)) {
        keep({true, child, totals.total(child).bytes});
    }
    const FileTable& table = totals.table();
    totals.visit_files(folder, [&](std::uint32_t file) {
        keep({false, file, table.file_size(file)});
    });
    // Folders were added before files, each in table order: a stable sort
    // by size alone gives the order promised.
    std::ranges::stable_sort(items, std::greater<>(), &FolderItem::bytes);
    return items;
}

}  // namespace vantorel
