// Tab 2: the threshold bar, "⬆ 大文件" and the large-file list.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

// Holds the threshold entry and result list, looked up once; findChild returns null if either is
// missing, so tests assert before using them.
struct LargeFilesTab {
    explicit LargeFilesTab(AppHarness& harness)
        : harness(harness),
          threshold(harness.window().findChild<QLineEdit*>("threshold_var")),
          list(harness.window().findChild<QTreeView*>("large_files_tree")) {}

    // The search reads the entry when the button is clicked, so the text must be set first.
    void find(const QString& threshold_text) {
        threshold->setText(threshold_text);
        QTest::mouseClick(child<QPushButton>(harness.window(), "large_files_button"),
                          Qt::LeftButton);
    }
    // Reads the display text of one column, row by row, in view order.
    QStringList column(int index) const {
        QStringList values;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            values << list->model()->index(row, index).data().toString();
        }
        return values;
    }

    // A reference: the harness must outlive the helper.
    AppHarness& harness;
    QLineEdit* threshold;
    QTreeView* list;
};

TEST(LargeFiles, TabShowsTheThresholdBarAndHeadings) {
    AppHarness harness;
    LargeFilesTab tab(harness);
    ASSERT_NE(tab.threshold, nullptr);
    ASSERT_NE(tab.list, nullptr);
    // The threshold entry starts at 100 MB.
    EXPECT_EQ(tab.threshold->text(), "100");
    QStringList labels;
    for (const QLabel* label : harness.window().tab_page(kTabLargeFiles)->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_EQ(labels, QStringList({"大小阈值:", "MB"}));
    QStringList headings;
    for (int column = 0; column < tab.list->model()->columnCount(); ++column) {
        headings << tab.list->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings, QStringList({"文件名", "大小", "类型", "路径"}));
    EXPECT_FALSE(tab.list->rootIsDecorated());
    // The first column starts 250 pixels wide, and rows show no expand decoration.
    EXPECT_EQ(tab.list->header()->sectionSize(0), 250);
}

// Without a scan, the search shows one warning and leaves the status unchanged.
TEST(LargeFiles, NeedsAScanFirst) {
    AppHarness harness;
    QTest::mouseClick(child<QPushButton>(harness.window(), "large_files_button"), Qt::LeftButton);
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].kind, "warning");
    EXPECT_EQ(harness.dialogs.shown[0].title, "提示");
    EXPECT_EQ(harness.dialogs.shown[0].text, "请先扫描文件！");
    EXPECT_EQ(harness.status(), "就绪 | Vantorel v2.1");
}

TEST(LargeFiles, ListsLargestFirstAndKeepsTheListOnABadThreshold) {
    TempTree tree;
    tree.sized_file("one.bin", 1024 * 1024);
    tree.sized_file("sub/three.mp4", 3 * 1024 * 1024);
    tree.file("small.txt", "x");
    AppHarness harness;
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    LargeFilesTab tab(harness);
    // The tester checks the model's invariants on every change the searches below make.
    QAbstractItemModelTester checker(tab.list->model());

    // Ideographic spaces and a full-width digit still parse as 1 MB, which the status shows as
    // "1.0MB"; one.bin, at exactly 1048576 bytes, is still listed, so a file equal to the
    // threshold qualifies.
    tab.find(QStringLiteral("\u3000１\u3000"));
    EXPECT_EQ(tab.column(0), QStringList({"three.mp4", "one.bin"}));
    EXPECT_EQ(tab.column(1), QStringList({"3.00 MB", "1.00 MB"}));
    // Types come from extensions: .mp4 counts as video, and .bin falls under the catch-all.
    EXPECT_EQ(tab.column(2), QStringList({"视频", "其他"}));
    EXPECT_EQ(tab.column(3),
              QStringList({qpath(tree.path("sub/three.mp4")), qpath(tree.path("one.bin"))}));
    EXPECT_EQ(harness.status(), "找到 2 个大于 1.0MB 的文件，总大小: 4.00 MB");
    EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabLargeFiles);
    EXPECT_TRUE(harness.dialogs.shown.empty());

    // An unparsable number shows an error and keeps both the shown list and the stored large_files
    // as they were.
    tab.find(QStringLiteral("1O0"));  // a letter O
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].kind, "error");
    EXPECT_EQ(harness.dialogs.shown[0].title, "错误");
    EXPECT_EQ(harness.dialogs.shown[0].text, "请输入有效的数字！");
    EXPECT_EQ(tab.column(0), QStringList({"three.mp4", "one.bin"}));
    EXPECT_EQ(harness.app->state().large_files.size(), 2u);

    // A negative threshold admits the 1-byte small.txt too, while the total stays "4.00 MB":
    // 4194305 bytes is 4.000001 MB.
    tab.find(QStringLiteral("-1"));
    EXPECT_EQ(tab.column(0), QStringList({"three.mp4", "one.bin", "small.txt"}));
    EXPECT_EQ(harness.status(), "找到 3 个大于 -1.0MB 的文件，总大小: 4.00 MB");
}

TEST(LargeFiles, NothingQualifyingEmptiesTheListAndStillShowsTheTab) {
    TempTree tree;
    tree.sized_file("one.bin", 1024 * 1024);
    AppHarness harness;
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    LargeFilesTab tab(harness);
    // Threshold 0 admits the single 1 MiB file, so each case below starts from a filled list.
    tab.find(QStringLiteral("0"));
    EXPECT_EQ(tab.column(0), QStringList({"one.bin"}));
    for (const QString& threshold :
         {QStringLiteral("100"), QStringLiteral("inf"), QStringLiteral("NaN")}) {
        // Switching away first shows that an empty search still brings its tab to the front.
        child<QTabWidget>(harness.window(), "notebook")->setCurrentIndex(kTabFiles);
        tab.find(threshold);
        EXPECT_EQ(tab.list->model()->rowCount(), 0) << threshold.toStdString();
        EXPECT_EQ(harness.status(), "未找到大文件");
        EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabLargeFiles);
    }
    // "inf" and "NaN" parse as numbers and give no error dialog, only an empty list.
    EXPECT_TRUE(harness.dialogs.shown.empty());
}

}  // namespace
}  // namespace vantorel::testing
