/*
 * Builds the treemap cells into one flat vector. The root's cell comes first, and each folder cell
 * is filled by laying its items, with squarify, inside its rectangle less any frame and title
 * band. The cells of subfolders are appended and their indices stacked to be filled later, so
 * every cell follows its parent, which `parent` records by index and which cell_at relies on when
 * it scans from the end.
 */
#include "space/core/treemap_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "space/core/folder_items.h"

namespace vantorel {
namespace {

class TreemapBuilder {
public:
    TreemapBuilder(const FolderTotals& totals, const TreemapOptions& options)
        : totals_(totals), options_(options) {}

    // The root cell gets index 0, no parent and its total in the chosen measure; the stack starts
    // with that index.
    std::vector<TreemapCell> build(std::uint32_t root, Rect bounds) {
        cells_.push_back({bounds, TreemapCell::Kind::folder, totals_.main_type(root), false, false,
                          root, TreemapCell::kNoCell, 0,
                          totals_.total(root).amount(options_.measure)});
        // An explicit stack: a deep tree cannot overflow the call stack.
        std::vector<std::uint32_t> folders{0};
        while (!folders.empty()) {
            const std::uint32_t cell = folders.back();
            folders.pop_back();
            fill_folder(cell, folders);
        }
        // Moves the cells out, so a builder serves a single build.
        return std::move(cells_);
    }

private:
    // Lays out the items of the folder of `cell`, pushing the cells of its
    // subfolders on `folders` to be filled in turn.
    void fill_folder(std::uint32_t cell, std::vector<std::uint32_t>& folders) {
        const std::uint32_t folder = cells_[cell].item;
        // `bounds` refers into cells_ and is only read before the first push_back below, which may
        // reallocate.
        const Rect& bounds = cells_[cell].rect;
        // With framed_side 24 and frame 1, a 30×30 folder is framed and its items get 28×28; a
        // 30×20 one is not.
        const bool framed =
            bounds.width >= options_.framed_side && bounds.height >= options_.framed_side;
        cells_[cell].framed = framed;
        Rect inside = framed ? bounds.inset(options_.frame) : bounds;
        // A title band of 16 needs at least 48 of height inside: a 100×48 inside leaves 100×32 for
        // the items.
        if (framed && options_.title > 0 && inside.width >= options_.titled_width &&
            inside.height >= 3 * options_.title) {
            cells_[cell].titled = true;
            inside.y += options_.title;
            inside.height -= options_.title;
        }
        const std::uint64_t bytes = totals_.total(folder).amount(options_.measure);
        // An empty folder, or one whose inside is thinner than min_side, gets no item cells and
        // shows as its own area.
        if (bytes == 0 || inside.width < options_.min_side || inside.height < options_.min_side) {
            return;
        }
        // No item smaller than the smallest area shown can show.
        const double bytes_per_pixel = static_cast<double>(bytes) / inside.area();
        // With 1,000,000 bytes in a 100×100 inside, a pixel holds 100 bytes; min_side 2 makes 4
        // pixels, so 400 bytes. items_by_size is given this floor and fills left_out, whose
        // per-type amounts and counts are read below.
        const auto min_bytes = static_cast<std::uint64_t>(
            std::ceil(options_.min_side * options_.min_side * bytes_per_pixel));
        LeftOut left_out;
        std::vector<FolderItem> items =
            items_by_size(totals_, folder, options_.measure, min_bytes, &left_out);
        // What is too small to show goes in one area per type, in the
        // type's colour: a folder of many small files still shows what
        // they are.
        struct Placed {
            FolderItem item;
            int left_out_type = -1;
        };
        std::vector<Placed> placed;
        placed.reserve(items.size() + kTypeCount);
        for (const FolderItem& item : items) {
            placed.push_back({item});
        }
        for (std::size_t t = 0; t < kTypeCount; ++t) {
            if (left_out.type_amounts[t] > 0) {
                placed.push_back(
                    {FolderItem{{false, 0}, left_out.type_amounts[t]}, static_cast<int>(t)});
            }
        }
        // squarify needs sizes largest first; the stable sort keeps the order of equal sizes and
        // puts each left-out area among the items by its size.
        std::ranges::stable_sort(placed, std::ranges::greater(),
                                 [](const Placed& p) { return p.item.bytes; });
        sizes_.clear();
        for (const Placed& p : placed) {
            sizes_.push_back(static_cast<double>(p.item.bytes));
        }
        rects_.clear();
        // squarify appends one rectangle per size in order, so rects_[i] belongs to placed[i];
        // sizes_ and rects_ are cleared and reused from folder to folder.
        squarify(sizes_, inside, rects_);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Rect& rect = rects_[i];
            // Enough area does not promise both sides, so a long thin rectangle is still dropped
            // here.
            if (rect.width < options_.min_side || rect.height < options_.min_side) {
                continue;  // shows as its folder's area
            }
            const FolderItem& item = placed[i].item;
            if (placed[i].left_out_type >= 0) {
                const auto t = static_cast<std::size_t>(placed[i].left_out_type);
                cells_.push_back({rect, TreemapCell::Kind::left_out, static_cast<FileType>(t),
                                  false, false, folder, cell,
                                  static_cast<std::uint32_t>(left_out.type_counts[t]), item.bytes});
            } else if (item.is_folder) {
                cells_.push_back({rect, TreemapCell::Kind::folder, totals_.main_type(item.index),
                                  false, false, item.index, cell, 0, item.bytes});
                // The new cell is filled once popped; by then all its siblings are already in the
                // vector.
                folders.push_back(static_cast<std::uint32_t>(cells_.size() - 1));
            } else {
                cells_.push_back({rect, TreemapCell::Kind::file, totals_.table().type(item.index),
                                  false, false, item.index, cell, 0, item.bytes});
            }
        }
    }

    const FolderTotals& totals_;
    const TreemapOptions& options_;
    std::vector<TreemapCell> cells_;
    std::vector<double> sizes_;
    std::vector<Rect> rects_;
};

}  // namespace

std::vector<TreemapCell> lay_out_treemap(const FolderTotals& totals, std::uint32_t root,
                                         Rect bounds, const TreemapOptions& options) {
    return TreemapBuilder(totals, options).build(root, bounds);
}

std::optional<std::uint32_t> cell_at(const std::vector<TreemapCell>& cells, double x, double y) {
    // A cell's descendants come after it: the last cell holding the point
    // is the deepest.
    for (std::size_t i = cells.size(); i-- > 0;) {
        if (cells[i].rect.contains(x, y)) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return std::nullopt;
}

}  // namespace vantorel
