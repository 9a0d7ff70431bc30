// Choosing and scanning a folder from the window.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <iterator>
#include <optional>

#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// The threads of this process, where the system lists them.
std::optional<long> running_threads() {
#ifdef __linux__
    // Linux keeps one entry per thread of the process under /proc/self/task.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
#else
    // Without such a listing, the caller cannot compare thread counts.
    return std::nullopt;
#endif
}

// A hundred 2-byte files total 200 bytes, shown as "200.00 B".
TEST(Scan, ShowsProgressThenCompletionInStatusAndHeader) {
    TempTree tree;
    for (int i = 0; i < 100; ++i) {
        tree.file("dir/f" + std::to_string(i) + ".txt", "ab");
    }
    AppHarness harness;
    // The spy records every status text in order: the start, a single progress report at 100
    // files, and completion.
    QSignalSpy statuses(&harness.window(), &MainWindow::status_changed);
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    QStringList seen;
    for (const auto& args : statuses) {
        seen << args.at(0).toString();
    }
    EXPECT_EQ(seen, QStringList({"正在扫描文件...", "正在扫描... 已找到 100 个文件",
                                 "扫描完成 | 100 个文件 | 200.00 B"}));
    EXPECT_EQ(child<QLabel>(harness.window(), "stats_label")->text(), "100 个文件 | 200.00 B");
    // A finished scan stores its folder and clears the scanning flag.
    EXPECT_EQ(harness.app->state().current_path, qpath(tree.root()));
    EXPECT_FALSE(harness.app->state().is_scanning);
    EXPECT_TRUE(harness.dialogs.shown.empty());
}

TEST(Scan, EmptyFolderCompletesWithZero) {
    TempTree tree;
    AppHarness harness;
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    EXPECT_EQ(harness.status(), "扫描完成 | 0 个文件 | 0.00 B");
}

// A fresh harness for each case keeps the dialog count at zero before each click.
TEST(Scan, RejectsEmptyAndMissingFolders) {
    TempTree tree;
    for (const QString& text : {QString(), qpath(tree.path("missing"))}) {
        AppHarness harness;
        child<QLineEdit>(harness.window(), "path_entry")->setText(text);
        QTest::mouseClick(child<QPushButton>(harness.window(), "scan_button"), Qt::LeftButton);
        ASSERT_EQ(harness.dialogs.shown.size(), 1u);
        EXPECT_EQ(harness.dialogs.shown[0].kind, "error");
        EXPECT_EQ(harness.dialogs.shown[0].title, "错误");
        EXPECT_EQ(harness.dialogs.shown[0].text, "请选择有效的目录！");
        EXPECT_FALSE(harness.app->state().is_scanning);
        EXPECT_EQ(harness.status(), "就绪 | Vantorel v2.1");
    }
}

// Clicks are delivered synchronously, so the second lands before the scan's completion runs: it
// only warns, and the first scan still finishes with its 1 file of 1 byte.
TEST(Scan, SecondPressWhileScanningWarnsAndTheFirstGoesOn) {
    TempTree tree;
    tree.file("a.txt", "x");
    AppHarness harness;
    child<QLineEdit>(harness.window(), "path_entry")->setText(qpath(tree.root()));
    QPushButton* scan = child<QPushButton>(harness.window(), "scan_button");
    QTest::mouseClick(scan, Qt::LeftButton);
    QTest::mouseClick(scan, Qt::LeftButton);  // before completion runs
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].kind, "warning");
    EXPECT_EQ(harness.dialogs.shown[0].title, "提示");
    EXPECT_EQ(harness.dialogs.shown[0].text, "正在扫描中，请稍候...");
    EXPECT_TRUE(wait_until([&] { return harness.status() == "扫描完成 | 1 个文件 | 1.00 B"; }));
}

TEST(Scan, BrowseFillsTheEntryAndCancelChangesNothing) {
    AppHarness harness;
    // Queued answers for the folder dialog: the first click picks /srv/photos, the second is
    // cancelled.
    harness.dialogs.chosen_paths = {QString("/srv/photos"), std::nullopt};
    QTest::mouseClick(child<QPushButton>(harness.window(), "browse_button"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(harness.window(), "path_entry")->text(), "/srv/photos");
    EXPECT_EQ(harness.app->state().current_path, QString("/srv/photos"));
    QTest::mouseClick(child<QPushButton>(harness.window(), "browse_button"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(harness.window(), "path_entry")->text(), "/srv/photos");
    EXPECT_EQ(harness.status(), "就绪 | Vantorel v2.1");  // choosing does not scan
}

// The folder dialog starts at the typed text only when it names an existing folder; empty text, a
// missing path and a file all start it at the empty path.
TEST(Scan, BrowseStartsAtTheFolderInTheEntryWhenItIsOne) {
    TempTree tree;
    tree.file("a.txt", "x");
    const struct {
        QString typed;
        QString start;
    } cases[] = {
        {"", ""},
        {qpath(tree.root()), qpath(tree.root())},
        {qpath(tree.path("gone")), ""},
        {qpath(tree.path("a.txt")), ""},  // a file, not a folder
    };
    for (const auto& c : cases) {
        AppHarness harness;
        child<QLineEdit>(harness.window(), "path_entry")->setText(c.typed);
        QTest::mouseClick(child<QPushButton>(harness.window(), "browse_button"), Qt::LeftButton);
        ASSERT_EQ(harness.dialogs.shown.size(), 1u);
        EXPECT_EQ(harness.dialogs.shown[0].kind, "folder");
        EXPECT_EQ(harness.dialogs.shown[0].text, c.start) << c.typed.toStdString();
    }
}

TEST(Scan, ClosingTheAppDuringAScanStopsItsWorker) {
    TempTree tree;
    // 3000 empty files over 30 folders (i % 30) keep the worker busy long enough to still be
    // running when the harness is destroyed.
    for (int i = 0; i < 3000; ++i) {
        tree.file("d" + std::to_string(i % 30) + "/f" + std::to_string(i), "");
    }
    auto harness = std::make_unique<AppHarness>();
    // Counted before the click, so the worker thread is not part of the baseline.
    const std::optional<long> threads_before = running_threads();
    child<QLineEdit>(harness->window(), "path_entry")->setText(qpath(tree.root()));
    QTest::mouseClick(child<QPushButton>(harness->window(), "scan_button"), Qt::LeftButton);
    harness.reset();  // the worker sees the stop; its later posts are dropped
    if (threads_before) {
        // Comparing the optionals, the test waits for the thread count to fall back to its value
        // before the scan.
        EXPECT_TRUE(wait_until([&] { return running_threads() <= threads_before; }))
            << "the scan's worker is still running";
    } else {
        // Where threads cannot be counted, the worker still gets the same bounded wait before the
        // test ends.
        wait_until([] { return false; }, 300);
    }
}

}  // namespace
}  // namespace vantorel::testing
