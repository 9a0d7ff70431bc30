// The all-files list on a catalogue of a million generated records: filling
// the view after a scan, one filter pass (a keystroke), and scrolling.
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/files_view_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>
#include <random>

#include "app/vantorel_v2.h"
#include "bench/generated_files.h"
#include "catalogue/view/files_view.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/looks.h"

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
    void paint() {
        view().files_tree->viewport()->repaint();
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
    f.view().search_entry->setText(needle);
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
    QScrollBar* bar = f.view().files_tree->verticalScrollBar();
    std::mt19937 random(3);
    for (auto _ : state) {
        bar->setValue(static_cast<int>(random() % (bar->maximum() + 1)));
        f.paint();
    }
}

BENCHMARK(BM_FillViewAfterScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    apply_theme(app, Palette{});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
