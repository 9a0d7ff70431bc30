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
    // A file's type; the main type of a folder's subtree or of the items
    // left out.
    FileType type = FileType::other;
    // A folder whose items lie inside a frame of its own; `titled`: with a
    // band for its name above them.
    bool framed = false;
    bool titled = false;
    // The folder or file in the table; for `left_out`, the folder whose
    // small items it stands for.
    std::uint32_t item = 0;
    std::uint32_t parent = kNoCell;  // the cell of the folder it lies in
    std::uint32_t count = 0;         // for `left_out`: how many items
    std::uint64_t bytes = 0;
};

struct TreemapOptions {
    SpaceMeasure measure = SpaceMeasure::allocated;
    // Items that would come out narrower or lower than this are left to
    // their folder's area.
    double min_side = 2;
    // The items of a folder at least `framed_side` wide and high lie this
    // far inside its rectangle, so that its frame shows; smaller folders
    // have none, so that a deep tree of small folders is not all frames.
    double frame = 1;
    double framed_side = 24;
    // The height of the band above the items of a framed folder for its
    // name, for folders at least `titled_width` wide and three bands high;
    // 0: none.
    double title = 0;
    double titled_width = 80;
};

// Cells for `root` and everything below it that shows in `bounds`, sized
// in `options.measure`. Every cell comes after the cell of the folder it
// lies in, and the first cell is the root's. Sibling items are placed by
// `squarify`, largest first; the items of a folder too small to show are
// summed into one `left_out` cell placed among them by its size.
std::vector<TreemapCell> lay_out_treemap(const FolderTotals& totals, std::uint32_t root,
                                         Rect bounds, const TreemapOptions& options = {});

// The deepest cell holding the point, if any.
std::optional<std::uint32_t> cell_at(const std::vector<TreemapCell>& cells, double x, double y);

}  // namespace vantorel
