#include "space/core/folder_items.h"

#include <algorithm>

namespace vantorel {

FileType LeftOut::main_type() const {
    const auto largest = std::ranges::max_element(type_bytes);
    return *largest > 0 ? static_cast<FileType>(largest - type_bytes.begin()) : FileType::other;
}

std::vector<FolderItem> items_by_size(const FolderTotals& totals, std::uint32_t folder,
                                      SpaceMeasure measure, std::uint64_t min_bytes,
                                      LeftOut* left_out) {
    std::vector<FolderItem> items;
    const auto keep = [&](FolderItem item, FileType type) {
        if (item.bytes >= min_bytes) {
            items.push_back(item);
        } else if (left_out != nullptr) {
            ++left_out->count;
            left_out->bytes += item.bytes;
            // An item of no bytes still tells the type, by a little weight.
            const auto t = static_cast<std::size_t>(type);
            left_out->type_bytes[t] += std::max<std::uint64_t>(item.bytes, 1);
            ++left_out->type_counts[t];
            left_out->type_amounts[t] += item.bytes;
        }
    };
    for (const std::uint32_t child : totals.subfolders(folder)) {
        keep({true, child, totals.total(child).amount(measure)}, totals.main_type(child));
    }
    const FileTable& table = totals.table();
    totals.visit_files(folder, [&](std::uint32_t file) {
        keep({false, file, totals.file_amount(file, measure)}, table.type(file));
    });
    // Folders were added before files, each in table order: a stable sort
    // by size alone gives the order promised.
    std::ranges::stable_sort(items, std::greater<>(), &FolderItem::bytes);
    return items;
}

}  // namespace vantorel
