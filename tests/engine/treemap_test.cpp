// The squarified layout and the nested treemap built on it, tested for the
// properties a treemap must have rather than for exact coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "space/core/squarify.h"
#include "space/core/treemap_layout.h"
#include "tests/support/native.h"

namespace vantorel {
namespace {

using testing::absolute;
using testing::native;

constexpr double kSlack = 1e-9;  // of the bounds' size, for rounding

bool inside(const Rect& inner, const Rect& outer, double slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

double overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

double worst_aspect_ratio(const std::vector<Rect>& rects) {
    double worst = 1;
    for (const Rect& r : rects) {
        if (r.area() > 0) {
            worst = std::max(worst, std::max(r.width / r.height, r.height / r.width));
        }
    }
    return worst;
}

// The layout squarify improves on: strips across the longer side.
std::vector<Rect> slice_and_dice(const std::vector<double>& sizes, Rect bounds) {
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    std::vector<Rect> rects;
    double at = 0;
    for (const double size : sizes) {
        const double share = size / total;
        rects.push_back(
            bounds.width >= bounds.height
                ? Rect{bounds.x + at * bounds.width, bounds.y, share * bounds.width, bounds.height}
                : Rect{bounds.x, bounds.y + at * bounds.height, bounds.width,
                       share * bounds.height});
        at += share;
    }
    return rects;
}

struct LayoutCase {
    const char* name;
    std::vector<double> sizes;  // largest first
    Rect bounds;
};

std::vector<double> random_sizes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::lognormal_distribution<double> size(10, 3);  // file sizes span many orders
    std::vector<double> sizes(count);
    for (double& s : sizes) {
        s = std::floor(size(random));
    }
    std::ranges::sort(sizes, std::greater<>());
    return sizes;
}

class SquarifyLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SquarifyLayout, TilesTheBoundsInProportionAndSquarerThanSlices) {
    const LayoutCase& c = GetParam();
    std::vector<Rect> rects;
    squarify(c.sizes, c.bounds, rects);
    ASSERT_EQ(rects.size(), c.sizes.size());
    const double total = std::accumulate(c.sizes.begin(), c.sizes.end(), 0.0);
    const double slack = kSlack * std::max(c.bounds.width, c.bounds.height);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(inside(rects[i], c.bounds, slack)) << i;
        EXPECT_NEAR(rects[i].area(), c.bounds.area() * c.sizes[i] / total, kSlack * c.bounds.area())
            << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_LE(overlap(rects[i], rects[j]), kSlack * c.bounds.area()) << i << " " << j;
        }
    }
    EXPECT_LE(worst_aspect_ratio(rects), worst_aspect_ratio(slice_and_dice(c.sizes, c.bounds)));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SquarifyLayout,
    ::testing::Values(LayoutCase{"One", {5}, {0, 0, 300, 200}},
                      // The worked example of Bruls, Huijsen and van Wijk.
                      LayoutCase{"PaperExample", {6, 6, 4, 3, 2, 2, 1}, {0, 0, 6, 4}},
                      LayoutCase{"Equal", std::vector<double>(50, 1), {10, 20, 640, 480}},
                      LayoutCase{"OneGiantManyTiny", {1e12, 1, 1, 1, 1}, {0, 0, 1366, 600}},
                      LayoutCase{"ZerosLast", {8, 4, 0, 0}, {0, 0, 100, 100}},
                      LayoutCase{"Tall", random_sizes(300, 1), {5, 5, 90, 2000}},
                      LayoutCase{"Wide", random_sizes(2000, 2), {0, 0, 1600, 700}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Squarify, GivesEmptyRectanglesWhenThereIsNothingToShow) {
    std::vector<Rect> rects;
    squarify(std::vector{0.0, 0.0}, {3, 4, 100, 100}, rects);
    squarify(std::vector{5.0}, {3, 4, 0, 100}, rects);
    ASSERT_EQ(rects.size(), 3u);
    for (const Rect& r : rects) {
        EXPECT_EQ(r.area(), 0);
    }
}

// The tables below are made in memory, with no space on disk: they are
// laid out by their bytes.
const TreemapOptions kBytes{.measure = SpaceMeasure::apparent};

// /t: 100 files of 1 to 100 KiB directly in it, and "big" holding four
// files of 2 MiB and 1,000 of 100 bytes.
std::shared_ptr<const FileTable> mixed_table() {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(absolute("/t"));
    for (int i = 1; i <= 100; ++i) {
        builder.add_file(top, native("f" + std::to_string(i)), i * 1024u, 0);
    }
    const std::uint32_t big = builder.add_folder(top, native("big"));
    for (int i = 0; i < 4; ++i) {
        builder.add_file(big, native("large" + std::to_string(i)), 2u << 20, 0);
    }
    for (int i = 0; i < 1000; ++i) {
        builder.add_file(big, native("tiny" + std::to_string(i)), 100, 0);
    }
    return builder.finish();
}

TEST(Treemap, NestsCellsInTheirFoldersAndLeavesOutWhatIsTooSmall) {
    const FolderTotals totals(mixed_table());
    const Rect bounds{0, 0, 800, 500};
    const std::vector<TreemapCell> cells = lay_out_treemap(totals, 0, bounds, kBytes);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0].rect, bounds);
    EXPECT_EQ(cells[0].parent, TreemapCell::kNoCell);
    std::size_t files = 0;
    for (std::uint32_t i = 1; i < cells.size(); ++i) {
        const TreemapCell& cell = cells[i];
        ASSERT_LT(cell.parent, i);
        const TreemapCell& parent = cells[cell.parent];
        EXPECT_TRUE(inside(cell.rect, parent.rect.inset(parent.framed ? 1 : 0), 1e-6)) << i;
        EXPECT_GE(std::min(cell.rect.width, cell.rect.height), 2) << i;
        for (std::uint32_t j = 1; j < i; ++j) {
            if (cells[j].parent == cell.parent) {
                EXPECT_LE(overlap(cell.rect, cells[j].rect), 1e-6) << i << " " << j;
            }
        }
        files += cell.kind == TreemapCell::Kind::file;
    }
    // Every file of /t shows; in "big" only the large ones, its 1,000 tiny
    // files (3 square pixels each) summed into one area.
    EXPECT_EQ(files, 104u);
    const auto left_out = std::ranges::find(cells, TreemapCell::Kind::left_out, &TreemapCell::kind);
    ASSERT_NE(left_out, cells.end());
    EXPECT_EQ(left_out->count, 1000u);
    EXPECT_EQ(cells[left_out->parent].item, 1u);  // big
}

// A folder of many files each too small to show: one area per type, in
// proportion, rather than one block saying nothing of what they are.
TEST(Treemap, LeavesOutTooSmallFilesInOneAreaPerType) {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(absolute("/t"));
    for (int i = 0; i < 100'000; ++i) {
        builder.add_file(top, native("f" + std::to_string(i) + (i % 5 < 3 ? ".txt" : ".jpg")), 1000,
                         0);
    }
    const FolderTotals totals(builder.finish());
    const std::vector<TreemapCell> cells = lay_out_treemap(totals, 0, {0, 0, 400, 150}, kBytes);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].kind, TreemapCell::Kind::left_out);
    EXPECT_EQ(cells[1].type, FileType::document);
    EXPECT_EQ(cells[1].count, 60'000u);
    EXPECT_EQ(cells[1].bytes, 60'000'000u);
    EXPECT_EQ(cells[2].type, FileType::image);
    EXPECT_EQ(cells[2].count, 40'000u);
    EXPECT_NEAR(cells[1].rect.area() / cells[2].rect.area(), 1.5, 1e-6);
}

TEST(Treemap, FindsTheDeepestCellAtAPoint) {
    const FolderTotals totals(mixed_table());
    const std::vector<TreemapCell> cells = lay_out_treemap(totals, 0, {0, 0, 800, 500}, kBytes);
    const auto large = std::ranges::find_if(cells, [](const TreemapCell& c) {
        return c.kind == TreemapCell::Kind::file && c.item == 100;  // large0
    });
    ASSERT_NE(large, cells.end());
    const Rect& r = large->rect;
    EXPECT_EQ(cell_at(cells, r.x + r.width / 2, r.y + r.height / 2),
              static_cast<std::uint32_t>(large - cells.begin()));
    // On the frame of "big", outside its items: the folder itself.
    const Rect& big = cells[large->parent].rect;
    EXPECT_EQ(cell_at(cells, big.x + 0.5, big.y + 0.5), large->parent);
    EXPECT_EQ(cell_at(cells, 900, 10), std::nullopt);
}

}  // namespace
}  // namespace vantorel
