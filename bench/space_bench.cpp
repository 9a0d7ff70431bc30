// The space tab on the scan benchmark's tree of 1,000,000 files: the folder
// totals after a scan, the first treemap of the whole tree (its layout, and
// its layout and painting together), a repaint from the kept image, and
// opening a folder of 100,000 files in the folder tree.
//
// Run: build/release-app/bench/space_bench [TREE] [benchmark flags]
// TREE: /tmp/vantorel-bench/scan-1000000 by default, made by
//   make_scan_tree TREE --files 1000000 --seed 1

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <random>

#include "bench/widget_bench_main.h"
#include "catalogue/core/folder_scan.h"
#include "space/core/treemap_layout.h"
#include "space/view/folder_tree_model.h"
#include "space/view/treemap_widget.h"
#include "ui/looks.h"

namespace {

using namespace vantorel;

std::string g_tree = "/tmp/vantorel-bench/scan-1000000";

// The treemap's size in a 1366 by 768 window, and in a full-HD one.
const QSize kSizes[] = {{640, 470}, {1280, 800}};

std::shared_ptr<const FileTable> scanned_table() {
    static const std::shared_ptr<const FileTable> table = [] {
        Catalogue catalogue;
        const std::size_t files = scan_folder(g_tree, catalogue);
        std::fprintf(stderr, "%zu files below %s\n", files, g_tree.c_str());
        return catalogue.take().table();
    }();
    return table;
}

std::shared_ptr<const FolderTotals> scanned_totals() {
    static const auto totals = std::make_shared<const FolderTotals>(scanned_table());
    return totals;
}

void BM_FolderTotalsAfterScan(benchmark::State& state) {
    const auto table = scanned_table();
    for (auto _ : state) {
        FolderTotals totals(table);
        benchmark::DoNotOptimize(totals.total(0).bytes);
    }
    state.counters["files"] = static_cast<double>(table->size());
    state.counters["folders"] = static_cast<double>(table->folder_count());
}

void BM_TreemapLayout(benchmark::State& state) {
    const auto totals = scanned_totals();
    const QSize size = kSizes[state.range(0)];
    std::size_t cells = 0;
    for (auto _ : state) {
        cells = lay_out_treemap(
                    *totals, totals->top_folders().front(),
                    {0, 0, static_cast<double>(size.width()), static_cast<double>(size.height())})
                    .size();
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

// `refresh` true: the first paint after a new root or size, which lays out
// and paints the image; false: a repaint from the kept image.
void BM_TreemapPaint(benchmark::State& state) {
    static const Palette colors;
    const auto totals = scanned_totals();
    const QSize size = kSizes[state.range(0)];
    const bool first = state.range(1) != 0;
    TreemapWidget map(colors);
    map.resize(size);
    map.show_folder(totals, totals->top_folders().front());
    map.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (first) {
            map.refresh();
        }
        map.repaint();  // paints into the window's backing store at once
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                   (first ? " layout and paint" : " from the image"));
}

// A folder of 100,000 files (and a few beside it) in the folder tree.
std::shared_ptr<const FolderTotals> folder_of_100000_files() {
    std::mt19937 random(7);
    const char* exts[] = {".jpg", ".PNG", ".mp4", ".docx", ".pdf", ".txt", ".zip", ".cpp"};
    FileTableBuilder table;
    const std::uint32_t top = table.add_top_folder("/home/user");
    table.add_file(top, "notes.txt", 100, 1709283907);
    const std::uint32_t many = table.add_folder(top, "many");
    for (int i = 0; i < 100'000; ++i) {
        table.add_file(many, "IMG_" + std::to_string(i) + exts[random() % 8], random() % 10'000'000,
                       1709283907 + i);
    }
    return std::make_shared<const FolderTotals>(table.finish());
}

void BM_ExpandFolderOf100000Files(benchmark::State& state) {
    static const Palette colors;
    const auto totals = folder_of_100000_files();
    FolderTreeModel model(colors);
    QTreeView view;
    apply_list_style(&view);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(700, 500);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        model.set_totals(totals);
        view.expand(model.index(0, 0));
        QApplication::processEvents();
        const QModelIndex many = model.index(0, 0, model.index(0, 0));
        state.ResumeTiming();
        view.expand(many);
        view.viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["rows"] = model.rowCount(model.index(0, 0, model.index(0, 0)));
}

BENCHMARK(BM_FolderTotalsAfterScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreemapLayout)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreemapPaint)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExpandFolderOf100000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return vantorel::bench::run_widget_benchmarks(argc, argv, [](int left, char** rest) {
        if (left > 1) {
            g_tree = rest[1];
        }
    });
}
