#pragma once
// The entries directly in a folder, largest first: what the treemap lays
// out and the command line lists.

#include <array>
#include <cstdint>
#include <vector>

#include "space/core/folder_totals.h"

namespace vantorel {

struct FolderItem : TableItem {
    std::uint64_t bytes = 0;  // in the measure asked for; a folder's whole subtree
    friend bool operator==(const FolderItem&, const FolderItem&) = default;
};

// Items left out of a list, summed.
struct LeftOut {
    std::size_t count = 0;
    std::uint64_t bytes = 0;
    std::array<std::uint64_t, kTypeCount> type_bytes{};  // a folder's go to its main type
    // By the same type: how many items, and their bytes alone.
    std::array<std::size_t, kTypeCount> type_counts{};
    std::array<std::uint64_t, kTypeCount> type_amounts{};

    // The type most of the bytes left out are of (of most items, when none
    // has bytes).
    FileType main_type() const;
};

// The subfolders and files directly in `folder` still there and holding at
// least `min_bytes`, largest first; of equal sizes folders come first, then
// table order. The others are added to `left_out`, when given.
std::vector<FolderItem> items_by_size(const FolderTotals& totals, std::uint32_t folder,
                                      SpaceMeasure measure, std::uint64_t min_bytes = 0,
                                      LeftOut* left_out = nullptr);

}  // namespace vantorel
