// The all-files list on a catalogue of a million generated records: filling
// the view after a scan, one filter pass (a keystroke), scrolling, and
// sorting by a heading (each round flips the direction, so every round
// sorts afresh), alone and under a filter keystroke.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/files_view_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>
#include <random>

#include "app/vantorel_v2.h"
#include "bench/generated_files.h"
#include "bench/named_widget.h"
#include "bench/widget_bench_main.h"
#include "catalogue/core/path_set.h"
#include "catalogue/view/files_view.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using namespace vantorel;

constexpr int kRecords = 1'000'000;

struct Fixture {
    testing::ScriptedDialogs dialogs;
    testing::RecordingShell shell;
    VantorelV2 app{dialogs, shell};

    Fixture() {
        app.state().files_data->assign(bench::generated_files(kRecords));
        app.root().show();
        QApplication::processEvents();
    }
    FilesView& view() { return app.files_view(); }
    QTreeView& list() { return bench::named<QTreeView>(app.root(), "files_tree"); }
    QLineEdit& search_entry() { return bench::named<QLineEdit>(app.root(), "search_entry"); }
    void paint() {
        list().viewport()->repaint();
        QApplication::processEvents();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_FillViewAfterScan(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.view().update_files_view();
        f.paint();
    }
    state.counters["rows"] = f.view().model().rowCount();
}

void BM_FilterKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    const QString needles[] = {"i", "img_12", "报告", "zzz"};
    const QString needle = needles[state.range(0)];
    f.search_entry().setText(needle);
    for (auto _ : state) {
        f.view().filter_files();
        f.paint();
    }
    state.SetLabel(needle.toStdString());
    state.counters["rows"] = f.view().model().rowCount();
}

void BM_ScrollOnePage(benchmark::State& state) {
    Fixture& f = fixture();
    f.view().update_files_view();
    QScrollBar* bar = f.list().verticalScrollBar();
    std::mt19937 random(3);
    for (auto _ : state) {
        bar->setValue(static_cast<int>(random() % (bar->maximum() + 1)));
        f.paint();
    }
}

// Sorts the whole list by `column`, as a click on its heading does, with a
// row selected so that the selection is carried along.
void BM_SortByColumn(benchmark::State& state) {
    Fixture& f = fixture();
    f.search_entry().clear();
    f.view().update_files_view();
    f.list().setCurrentIndex(f.view().model().index(1234, 1));
    const int column = static_cast<int>(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        f.view().model().sort(column, order);
        f.paint();
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    const char* names[] = {"catalogue", "name", "type", "size", "time", "path"};
    state.SetLabel(names[column]);
    f.view().model().sort(-1);
}

// A keystroke while the list is sorted by name: the sorted order is kept,
// so the filter costs one pass rather than a sort.
void BM_FilterKeystrokeSortedByName(benchmark::State& state) {
    Fixture& f = fixture();
    f.view().model().sort(FilesModel::kName, Qt::AscendingOrder);
    const QString needles[] = {"i", "img_12"};
    int round = 0;
    for (auto _ : state) {
        f.search_entry().setText(needles[round++ % 2]);
        f.view().filter_files();
        f.paint();
    }
    f.view().model().sort(-1);
}

// The rows of 20,000 deleted files leave the list, selected as they were
// for the delete: in one run (a shift-click range) or each on its own
// (every 50th row), as a batch delete removes them (by runs of rows, or in
// one layout change when there are many runs) and, for comparison, by a
// reset of the list to the rows that stay.
void BM_RemoveDeletedRows(benchmark::State& state) {
    Fixture& f = fixture();
    const bool scattered = state.range(0) == 1;
    const bool by_reset = state.range(1) == 1;
    constexpr int kDeleted = 20'000;
    for (auto _ : state) {
        state.PauseTiming();
        f.search_entry().clear();
        f.view().update_files_view();
        FilesModel& model = f.view().model();
        std::vector<NativeString> gone;
        {
            // Let go before the removal: its indexes would follow every run.
            QItemSelection chosen;
            for (int i = 0; i < kDeleted; ++i) {
                const int row = scattered ? i * 50 : 100'000 + i;
                gone.push_back(model.record(row).path());
                chosen.select(model.index(row, 0), model.index(row, FilesModel::kColumnCount - 1));
            }
            f.list().selectionModel()->select(chosen, QItemSelectionModel::Select);
        }
        state.ResumeTiming();
        if (by_reset) {
            // As the list did before: one pass over the rows, then a reset.
            const PathSet removed(gone);
            const Records all = f.app.state().files_data->snapshot();
            std::vector<std::uint32_t> kept;
            for (std::uint32_t i = 0; i < all.size(); ++i) {
                if (!removed.contains(all[i])) {
                    kept.push_back(i);
                }
            }
            model.set_rows(all, std::move(kept));
        } else {
            f.view().remove_rows_of(gone);
        }
        f.paint();
    }
    state.SetLabel(std::string(scattered ? "scattered" : "one run") +
                   (by_reset ? ", reset" : ", runs"));
}

BENCHMARK(BM_FillViewAfterScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByColumn)
    ->Arg(FilesModel::kSize)
    ->Arg(FilesModel::kMtime)
    ->Arg(FilesModel::kType)
    ->Arg(FilesModel::kName)
    ->Arg(FilesModel::kPath)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FilterKeystrokeSortedByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoveDeletedRows)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return vantorel::bench::run_widget_benchmarks(argc, argv);
}
