// Tab 0: the list after a scan, the search filter and the row actions.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTreeView>

#include "analyses/view/stats_view.h"
#include "catalogue/view/files_view.h"
#include "catalogue/view/row_runs.h"
#include "platform/file_ops.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

#include <QTextEdit>

namespace vantorel::testing {
namespace {

// Three files, two under "docs", 9 bytes in all; the window is shown so rows have real rectangles
// for clicks, and each test starts after a scan of the tree.
class FilesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.file("photo.jpg", "12345");
        tree.file("docs/Report.txt", "abc");
        tree.file("docs/école.pdf", "z");
        harness.window().show();
        ASSERT_TRUE(harness.scan(qpath(tree.root())));
    }

    FilesView& view() { return harness.app->files_view(); }
    QTreeView* list() { return child<QTreeView>(harness.window(), "files_tree"); }
    QLineEdit* search_entry() { return child<QLineEdit>(harness.window(), "search_entry"); }
    // Counts the model behind the view, which shrinks while the search filter is applied.
    int rows() { return view().model().rowCount(); }
    QString cell(int row, int column) {
        return view().model().index(row, column).data().toString();
    }
    // Returns the first row whose name cell matches, or -1 when none does.
    int row_named(const QString& name) {
        for (int row = 0; row < rows(); ++row) {
            if (cell(row, FilesModel::kName) == name)
                return row;
        }
        return -1;
    }
    // Clicks aim at the centre of the row's name cell.
    QPoint row_center(int row) {
        return list()->visualRect(view().model().index(row, FilesModel::kName)).center();
    }
    void right_click(const QPoint& pos) {
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, pos);
    }
    void select_row(int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row_center(row));
    }

    TempTree tree;
    AppHarness harness;
};

TEST_F(FilesViewTest, ScanListsEveryRecordWithItsColumns) {
    // The tester checks the model's consistency for as long as it lives, here over all the reads
    // below.
    QAbstractItemModelTester checker(&view().model());
    ASSERT_EQ(rows(), 3);
    const int photo = row_named("photo.jpg");
    ASSERT_GE(photo, 0);
    // A file's tree column is empty.
    EXPECT_EQ(cell(photo, FilesModel::kTreeColumn), "");
    EXPECT_EQ(cell(photo, FilesModel::kType), "图片");
    // 5 bytes shown with two decimals and a unit.
    EXPECT_EQ(cell(photo, FilesModel::kSize), "5.00 B");
    // Only the length is checked, since the time depends on when the file was written.
    EXPECT_EQ(cell(photo, FilesModel::kMtime).size(), 19);
    EXPECT_EQ(cell(photo, FilesModel::kPath), qpath(tree.path("photo.jpg")));
    QStringList headings;
    for (int c = 0; c < FilesModel::kColumnCount; ++c) {
        headings << view().model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_EQ(headings, QStringList({"✓", "文件名", "类型", "大小", "修改时间", "路径"}));
    // The path column takes the spare width: a selected row is marked to
    // the list's right edge.
    EXPECT_GE(list()->columnWidth(FilesModel::kPath), 450);
    // The path column's left edge plus its width meets the viewport's right edge exactly.
    EXPECT_EQ(list()->header()->sectionViewportPosition(FilesModel::kPath) +
                  list()->columnWidth(FilesModel::kPath),
              list()->viewport()->width());
}

TEST_F(FilesViewTest, TypingFiltersByNameAndARescanListsEverything) {
    // The filter ignores case: "REPORT" finds "Report.txt".
    QTest::keyClicks(search_entry(), "REPORT");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, FilesModel::kName), "Report.txt");
    search_entry()->clear();
    // "docs" is only in the paths, never in a name, so no row is left.
    QTest::keyClicks(search_entry(), "docs");  // only in paths
    EXPECT_EQ(rows(), 0);
    // An empty string sends no keys, so the entry keeps "docs" for the rescan below.
    QTest::keyClicks(search_entry(), "");
    ASSERT_TRUE(harness.scan(qpath(tree.root())));  // the text stays but is not applied
    EXPECT_EQ(search_entry()->text(), "docs");
    EXPECT_EQ(rows(), 3);
}

TEST_F(FilesViewTest, RightClickOnARowSelectsItAndOpensTheMenu) {
    // Row 0 is selected first so the right click on row 2 must move the selection.
    select_row(0);
    right_click(row_center(2));
    QMenu* menu = view().context_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList entries;
    for (QAction* action : menu->actions()) {
        entries << (action->isSeparator() ? "-" : action->text());
    }
    // "-" stands for a separator between the open and the copy and delete actions.
    EXPECT_EQ(entries, QStringList({"打开文件", "打开所在文件夹", "-", "复制路径", "删除文件"}));
    const auto selected = list()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 2);
    menu->close();
}

// The click lands near the viewport's bottom, below the three rows.
TEST_F(FilesViewTest, RightClickBelowTheLastRowDoesNothing) {
    select_row(1);
    right_click(QPoint(100, list()->viewport()->height() - 5));
    EXPECT_EQ(view().context_menu(), nullptr);
    // Row 1 stays the only selected row.
    ASSERT_EQ(list()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list()->selectionModel()->selectedRows()[0].row(), 1);
}

TEST_F(FilesViewTest, DeleteAskedNoChangesNothing) {
    const int row = row_named("photo.jpg");
    select_row(row);
    // One "no" is queued for the single question.
    harness.dialogs.answers = {false};
    view().delete_file();
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].title, "确认删除");
    // The question names the file by its name alone, not its path.
    EXPECT_EQ(harness.dialogs.shown[0].text, "确定要删除文件吗？\n\nphoto.jpg\n\n此操作不可撤销！");
    EXPECT_TRUE(std::filesystem::exists(tree.path("photo.jpg")));
    EXPECT_EQ(rows(), 3);
}

// The header card and the type statistics follow at once.
TEST_F(FilesViewTest, DeleteAskedYesRemovesTheFileEverywhere) {
    // 5 + 3 + 1 bytes before the delete; after it, 3 + 1 gives the 4 bytes checked below.
    EXPECT_EQ(child<QLabel>(harness.window(), "stats_label")->text(), "3 个文件 | 9.00 B");
    EXPECT_TRUE(child<QTextEdit>(harness.window(), "stats_text")->toPlainText().contains("图片"));
    select_row(row_named("photo.jpg"));
    harness.dialogs.answers = {true};
    view().delete_file();
    EXPECT_FALSE(std::filesystem::exists(tree.path("photo.jpg")));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row_named("photo.jpg"), -1);
    // The scan's records shrink as well, not only the view's rows.
    EXPECT_EQ(harness.app->state().files_data->size(), 2u);
    EXPECT_EQ(harness.status(), "已删除: photo.jpg");
    EXPECT_EQ(child<QLabel>(harness.window(), "stats_label")->text(), "2 个文件 | 4.00 B");
    // With the only picture gone, its type leaves the statistics too.
    EXPECT_FALSE(child<QTextEdit>(harness.window(), "stats_text")->toPlainText().contains("图片"));
    EXPECT_TRUE(std::filesystem::exists(tree.path("docs/Report.txt")));
}

TEST_F(FilesViewTest, DeleteFailureReportsAndKeepsTheRow) {
    select_row(row_named("photo.jpg"));
    // The file vanishes between the selection and the delete, so the removal itself fails after a
    // yes.
    std::filesystem::remove(tree.path("photo.jpg"));  // gone behind our back
    harness.dialogs.answers = {true};
    view().delete_file();
    ASSERT_EQ(harness.dialogs.shown.size(), 2u);
    EXPECT_EQ(harness.dialogs.shown[1].kind, "error");
    // Only the prefix is checked everywhere; the full text is checked where the system's words are
    // known.
    EXPECT_TRUE(harness.dialogs.shown[1].text.startsWith("删除失败："));
#ifndef _WIN32  // the system's own words follow the Chinese
    EXPECT_EQ(harness.dialogs.shown[1].text,
              "删除失败：文件或文件夹不存在（No such file or directory）");
#endif
    // A failed delete keeps both the row and its record.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(harness.app->state().files_data->size(), 3u);
}

#ifndef _WIN32  // links: Windows needs privileges for them, and Wine makes none
// The scanned "docs" is renamed and a link of the same name now leads to another tree holding the
// same relative file; the delete must not reach through the link.
TEST_F(FilesViewTest, DeleteRefusesAFolderSwappedForALinkSinceTheScan) {
    TempTree outside;
    outside.file("docs/Report.txt", "abc");
    select_row(row_named("Report.txt"));
    std::filesystem::rename(tree.path("docs"), tree.path("moved"));
    tree.symlink(outside.path("docs"), "docs");
    harness.dialogs.answers = {true};
    view().delete_file();
    ASSERT_EQ(harness.dialogs.shown.size(), 2u);
    // The error is the prefix followed by kLinkOnTheWay's UTF-8 text.
    EXPECT_EQ(harness.dialogs.shown[1].text,
              QStringLiteral("删除失败：") +
                  QString::fromUtf8(kLinkOnTheWay.data(), kLinkOnTheWay.size()));
    // The file behind the link is untouched.
    EXPECT_TRUE(std::filesystem::exists(outside.path("docs/Report.txt")));
    EXPECT_EQ(rows(), 3);
}
#endif

TEST_F(FilesViewTest, DeleteKeyDeletesTheSelectedRowAfterTheSameQuestion) {
    select_row(row_named("photo.jpg"));
    // Answers are used in order: the first press gets no, the second yes.
    harness.dialogs.answers = {false, true};
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].title, "确认删除");
    EXPECT_EQ(harness.dialogs.shown[0].text, "确定要删除文件吗？\n\nphoto.jpg\n\n此操作不可撤销！");
    EXPECT_EQ(rows(), 3);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_FALSE(std::filesystem::exists(tree.path("photo.jpg")));
    EXPECT_EQ(rows(), 2);

    // With nothing selected the key does nothing, so the count stays at the two earlier questions.
    list()->clearSelection();
    QTest::keyClick(list(), Qt::Key_Delete);  // nothing selected: nothing asked
    EXPECT_EQ(harness.dialogs.shown.size(), 2u);
}

// Several rows: the batch delete, with its question for all of them.
TEST_F(FilesViewTest, DeleteKeyWithSeveralRowsAsksToDeleteThemAll) {
    select_row(row_named("photo.jpg"));
    // A Ctrl click adds a second row to the selection.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      row_center(row_named("Report.txt")));
    QTest::keyClick(list(), Qt::Key_Delete);  // answered no
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    // With several rows the question gives a count and names no file.
    EXPECT_EQ(harness.dialogs.shown[0].text, "确定要删除 2 个文件吗？\n\n此操作不可撤销！");
    EXPECT_EQ(rows(), 3);
}

// Menu and Shift+F10 open the menu; F10 alone does not.
TEST_F(FilesViewTest, MenuKeysOpenTheMenuOfTheKeyboardsRow) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        select_row(0);
        // The menu opens for the current row, which Down moves to row 1 along with the selection.
        QTest::keyClick(list(), Qt::Key_Down);  // the keyboard's row is now row 1
        QTest::keyClick(list(), c.key, c.modifiers);
        QMenu* menu = view().context_menu();
        ASSERT_EQ(menu != nullptr, c.opens);
        if (menu != nullptr) {
            EXPECT_TRUE(menu->isVisible());
            const auto selected = list()->selectionModel()->selectedRows();
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0].row(), 1);
            menu->close();
            // Lets the menu's deferred deletion run before the next case looks for a menu.
            QCoreApplication::processEvents();  // the menu deletes itself on close
        }
    }
}

TEST_F(FilesViewTest, CopyPathPutsThePathOnTheClipboard) {
    // A name outside ASCII checks that the path reaches the clipboard unchanged.
    select_row(row_named("école.pdf"));
    view().copy_path();
    const QString path = qpath(tree.path("docs/école.pdf"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    EXPECT_EQ(harness.status(), "已复制路径: " + path);
}

TEST_F(FilesViewTest, OpenActionsUseTheShellAndReportFailures) {
    const int row = row_named("Report.txt");
    select_row(row);
    // The double-click opens the file through the fake shell; open_folder then opens the file's
    // parent folder.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row_center(row));
    view().open_folder();
    EXPECT_EQ(harness.shell.opened,
              (std::vector<NativeString>{tree.path("docs/Report.txt"), tree.path("docs")}));

    // From here the fake shell fails with this text, which each action puts after its own prefix.
    harness.shell.failure = "no handler";
    view().open_file_from_tree();
    view().open_folder();
    ASSERT_EQ(harness.dialogs.shown.size(), 2u);
    EXPECT_EQ(harness.dialogs.shown[0].text, "无法打开文件：no handler");
    EXPECT_EQ(harness.dialogs.shown[1].text, "无法打开文件夹：no handler");
}

// Each action with no row selected returns before asking or opening anything.
TEST_F(FilesViewTest, ActionsWithoutSelectionDoNothing) {
    list()->clearSelection();
    view().open_file_from_tree();
    view().copy_path();
    view().delete_file();
    EXPECT_TRUE(harness.dialogs.shown.empty());
    EXPECT_TRUE(harness.shell.opened.empty());
}

// Names that are not valid text. Windows's kind, unpaired surrogates, cannot
// be made under Wine, which stores names as UTF-8 in the Linux file system.
#ifndef _WIN32
TEST(FilesViewNativeNames, ActionsReachTheExactFile) {
    // Two names that display alike; deleting one must leave the other.
    TempTree tree;
    // The two names differ in one byte; file() returns each one's native path.
    const std::string first = tree.file("bad\xFF.txt", "1");
    const std::string second = tree.file("bad\xFE.txt", "2");
    AppHarness harness;
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    FilesView& view = harness.app->files_view();
    // The scan's order is not fixed, so the row is found by comparing the record's exact path.
    const int row = view.model().record_at(0)->path() == first ? 0 : 1;
    // The row is selected through the selection model, since this window is never shown.
    child<QTreeView>(harness.window(), "files_tree")
        ->selectionModel()
        ->select(view.model().index(row, 0),
                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.open_file_from_tree();
    // The shell gets the exact native path, not one rebuilt from displayed text.
    EXPECT_EQ(harness.shell.opened, std::vector<NativeString>{first});
    harness.dialogs.answers = {true};
    view.delete_file();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(view.model().rowCount(), 1);
}
#endif

// Hundreds of runs of rows go in one layout change rather than one removal
// each, still without a reset: the scroll position, the current row and the
// selection of the rows that stay are kept.
TEST(FilesViewRemoval, ManyRunsOfRowsGoAtOnceKeepingTheViewWhereItWas) {
    // Names are zero-padded, f0000 to f0999, so name order is number order.
    TempTree tree;
    for (int i = 0; i < 1000; ++i) {
        tree.file(QStringLiteral("f%1.txt").arg(i, 4, 10, QChar('0')).toStdString(), "x");
    }
    AppHarness h;
    h.window().show();
    ASSERT_TRUE(h.scan(qpath(tree.root())));
    FilesView& view = h.app->files_view();
    QTreeView* list = child<QTreeView>(h.window(), "files_tree");
    FilesModel& model = view.model();
    // After sorting by name, row i holds file i.
    model.sort(FilesModel::kName);
    // Neither a reset nor a single row removal may be signalled.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsAboutToBeRemoved);

    // Every other row of the first 700 goes; rows 800 to 809 stay selected.
    std::vector<NativeString> gone;
    QItemSelection chosen;
    // The even rows 0 to 698: 350 rows, each also selected.
    for (int row = 0; row < 700; row += 2) {
        gone.push_back(model.record(row).path());
        chosen.select(model.index(row, 0), model.index(row, FilesModel::kColumnCount - 1));
    }
    // Rows 800 to 809 are selected but not removed.
    chosen.select(model.index(800, 0), model.index(809, FilesModel::kColumnCount - 1));
    QItemSelectionModel* selection = list->selectionModel();
    selection->select(chosen, QItemSelectionModel::Select);
    // Moves the current row to 900 without changing the selection.
    selection->setCurrentIndex(model.index(900, 0), QItemSelectionModel::NoUpdate);
    QScrollBar* scroll = list->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();

    view.remove_rows_of(gone);
    QApplication::processEvents();

    // 1000 - 350 = 650.
    EXPECT_EQ(model.rowCount(), 650);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    // f0000 was removed, so f0001 comes first.
    EXPECT_EQ(model.index(0, FilesModel::kName).data().toString(), "f0001.txt");
    // All 350 removed rows lie above row 900, so it moves up to 550.
    EXPECT_EQ(list->currentIndex().row(), 900 - 350);
    EXPECT_EQ(list->currentIndex().siblingAtColumn(FilesModel::kName).data(), "f0900.txt");
    const QModelIndexList selected = selection->selectedRows(FilesModel::kName);
    // The removed selected rows drop out; the ten kept ones now sit at rows 450 to 459.
    ASSERT_EQ(selected.size(), 10);
    EXPECT_EQ(selected.front().data().toString(), "f0800.txt");
    EXPECT_EQ(scroll->value(), scrolled);
}

// The selected rows that stay, moved up by the rows removed above them.
TEST(RowRuns, TheSelectionFollowsTheRowsThatStay) {
    // A RowRun is a first row and a count, as the cases show: {2, 8} is rows 2 to 9.
    const QStringListModel model(QStringList(20, "row"));
    // Turns the resulting ranges into (top, bottom) pairs for comparison.
    const auto rows_after = [&](std::vector<RowRun> selected, std::vector<RowRun> removed) {
        std::vector<std::pair<int, int>> rows;
        for (const QItemSelectionRange& range : selection_after_removal(selected, removed, model)) {
            rows.emplace_back(range.top(), range.bottom());
        }
        return rows;
    };
    using Rows = std::vector<std::pair<int, int>>;
    // Rows 0-1 and 4-5 go: kept rows 2-3 move up by 2 to 0-1, and 6-9 move up by 4 to 2-5.
    EXPECT_EQ(rows_after({{2, 8}}, {{0, 2}, {4, 2}}), (Rows{{0, 1}, {2, 5}}));
    // A selected run removed in full leaves nothing.
    EXPECT_EQ(rows_after({{4, 2}}, {{4, 2}}), Rows{});
    // Rows 5-6 selected, 4-5 removed: row 6 stays and moves up by 2 to row 4.
    EXPECT_EQ(rows_after({{5, 2}}, {{4, 2}}), (Rows{{4, 4}}));  // a run's last row goes too
    // Rows 3 to 12 go: row 1 lies above them and stays, while 15-17 move up by 10 to 5-7.
    EXPECT_EQ(rows_after({{1, 1}, {15, 3}}, {{3, 10}}), (Rows{{1, 1}, {5, 7}}));
    // With no removal, all 20 rows stay as one range.
    EXPECT_EQ(rows_after({{0, 20}}, {}), (Rows{{0, 19}}));
}

}  // namespace
}  // namespace vantorel::testing
