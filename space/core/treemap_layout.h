#pragma once
// The treemap of one folder: a rectangle per file, nested in a framed
// rectangle per folder, areas proportional to bytes. Items too small to be
// seen are left to their folder's area.

#include <cstdint>
#include <optional>
#include <vector>

#include "space/core/folder_totals.h"
#include "space/core/squarify.h"

namespace vantorel {

struct TreemapCell {
    enum class Kind : std::uint8_t { folder, file, left_out };
    static constexpr std::uint32_t kNoCell = UINT32_MAX;

    Rect rect;
    Kind kind = Kind::folder;
    // The folder or file in the table; for `left_out`, the folder whose
    // small items it stands for.
    std::uint32_t item = 0;
    std::uint32_t parent = kNoCell;  // the cell of the folder it lies in
    std::uint32_t count = 0;         // for `left_out`: how many items
    std::uint64_t bytes = 0;
};

struct TreemapOptions {
    // Items that would come out narrower or lower than this are left to
    // their folder's area.
    double min_side = 2;
    // A folder's items lie this far inside its rectangle, so that its frame
    // shows.
    double frame = 1;
};

// Cells for `root` and everything below it that shows in `bounds`. Every
// cell comes after the cell of the folder it lies in, and the first cell is
// the root's. Sibling items are placed by `squarify`, largest first; the
// items of a folder too small to show are summed into one `left_out` cell
// placed among them by its size.
std::vector<TreemapCell> lay_out_treemap(const FolderTotals& totals, std::uint32_t root,
                                         Rect bounds, const TreemapOptions& options = {});

// The deepest cell holding the point, if any.
std::optional<std::uint32_t> cell_at(const std::vector<TreemapCell>& cells, double x, double y);

}  // namespace vantorel
