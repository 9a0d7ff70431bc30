// Sorting the all-files and large-file lists by clicking their headings, and
// the whole path behind a path cut short.

#include <gtest/gtest.h>

#include <QCollator>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

#include "analyses/view/large_file_model.h"
#include "catalogue/view/files_view.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// Clicks the middle of the column's heading, so sorting goes through the header's own click
// handling rather than a direct sort call; sectionViewportPosition gives the section's left edge
// in header viewport coordinates, so a section starting at 200 and 100 wide is clicked at x 250.
void click_heading(QTreeView* list, int column) {
    QHeaderView* header = list->header();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Reads each top-level row's display text for `column` in the model's current row order, top to
// bottom; a model with no rows gives an empty list.
QStringList column_texts(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

// Four files whose sizes (alpha.zip 100, file10.txt 30, beta.pdf 30, File2.jpg 5) and modification
// times put them in a different order under each heading. The two 30-byte files show how equal
// keys are ordered.
class SortingTest : public ::testing::Test {
protected:
    void SetUp() override {
        add("file10.txt", 30, 1'000'000'000);
        add("File2.jpg", 5, 1'300'000'000);
        add("docs/beta.pdf", 30, 1'200'000'000);  // as large as file10.txt
        add("alpha.zip", 100, 1'100'000'000);
        harness.window().show();
        // An ASSERT in SetUp ends the test before its body when the scan fails.
        ASSERT_TRUE(harness.scan(qpath(tree.root())));
    }
    void add(const std::string& name, std::size_t size, std::int64_t mtime) {
        set_modified_time(tree.sized_file(name, size), mtime);
    }

    FilesView& view() { return harness.app->files_view(); }
    QTreeView* list() { return child<QTreeView>(harness.window(), "files_tree"); }
    QLineEdit* search_entry() { return child<QLineEdit>(harness.window(), "search_entry"); }
    QStringList names() { return column_texts(view().model(), FilesModel::kName); }
    // The two files of 30 bytes in catalogue order: equal keys keep it.
    QStringList equal_sizes_in_catalogue_order() {
        QStringList order;
        // Walks the snapshot in catalogue order and keeps only the 30-byte files, so the expected
        // size order does not assume which of the two comes first.
        for (const FileRecord& record : harness.app->state().files_data->snapshot()) {
            if (record->size == 30) {
                order << qs(record->name());
            }
        }
        return order;
    }

    TempTree tree;
    AppHarness harness;
};

TEST_F(SortingTest, HeadingsSortByBytesTimeAndCollationAndASecondClickReverses) {
    // Both are read before any click, while the list is still in catalogue order.
    const QStringList ties = equal_sizes_in_catalogue_order();
    const QStringList catalogue = names();
    // Names are compared without case and with numbers by value, so File2.jpg precedes file10.txt.
    // Times run File2.jpg newest, then beta.pdf, alpha.zip, and file10.txt oldest.
    const struct {
        int column;
        QStringList first;
        QStringList second;
    } cases[] = {
        {FilesModel::kName,
         {"alpha.zip", "beta.pdf", "File2.jpg", "file10.txt"},  // numbers by value
         {"file10.txt", "File2.jpg", "beta.pdf", "alpha.zip"}},
        {FilesModel::kSize,  // largest first
         QStringList{"alpha.zip"} + ties + QStringList{"File2.jpg"},
         QStringList{"File2.jpg"} + ties + QStringList{"alpha.zip"}},
        {FilesModel::kMtime,  // newest first
         {"File2.jpg", "beta.pdf", "alpha.zip", "file10.txt"},
         {"file10.txt", "alpha.zip", "beta.pdf", "File2.jpg"}},
    };
    // Clicks build on each other: the previous column is left reversed, so each case's first order
    // is the one a fresh column's first click gives, whatever came before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        click_heading(list(), c.column);
        EXPECT_EQ(names(), c.first);
        click_heading(list(), c.column);
        EXPECT_EQ(names(), c.second);
    }
    click_heading(list(), FilesModel::kTreeColumn);  // "✓": back to catalogue order
    EXPECT_EQ(names(), catalogue);
}

// Rather than fixed lists, the shown order is checked against a numeric QCollator for the default
// locale, which the test main sets before any test runs.
TEST_F(SortingTest, TextColumnsFollowTheCollation) {
    QCollator collator;
    collator.setNumericMode(true);
    for (int column : {FilesModel::kType, FilesModel::kPath}) {
        click_heading(list(), column);
        const QStringList shown = column_texts(view().model(), column);
        QStringList expected = shown;
        // A stable sort leaves the list unchanged exactly when no neighbouring pair is out of
        // collation order; rows with equal paths keep their places, so ties cannot fail the check.
        std::stable_sort(expected.begin(), expected.end(), collator);
        EXPECT_EQ(shown, expected) << column;
    }
}

TEST_F(SortingTest, SelectionFollowsItsFilesAndBatchesTakeItInDisplayOrder) {
    QStringList chosen;
    // The matching rows are found by name because the catalogue order is not fixed; whole rows are
    // selected.
    for (int row = 0; row < 4; ++row) {
        const QString name = view().model().index(row, FilesModel::kName).data().toString();
        if (name == "alpha.zip" || name == "File2.jpg") {
            list()->selectionModel()->select(
                view().model().index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    click_heading(list(), FilesModel::kSize);  // largest first: alpha.zip leads
    QStringList selected;
    for (const RecordPtr& record : view().selected_records()) {
        selected << qs(record->name());
    }
    EXPECT_EQ(selected, QStringList({"alpha.zip", "File2.jpg"}));
    // The second click reverses the order, so File2.jpg, the smallest, now leads the selection.
    click_heading(list(), FilesModel::kSize);
    selected.clear();
    for (const RecordPtr& record : view().selected_records()) {
        selected << qs(record->name());
    }
    EXPECT_EQ(selected, QStringList({"File2.jpg", "alpha.zip"}));
}

TEST_F(SortingTest, FilteringAndRescanningKeepTheSort) {
    click_heading(list(), FilesModel::kName);
    click_heading(list(), FilesModel::kName);  // descending
    // Both file10.txt and File2.jpg pass "file", so the filter ignores case, and the descending
    // name order survives the filtering.
    QTest::keyClicks(search_entry(), "file");
    EXPECT_EQ(names(), QStringList({"file10.txt", "File2.jpg"}));
    search_entry()->clear();
    QTest::keyClick(search_entry(), Qt::Key_Backspace);
    // With the entry empty, all four rows return, still in descending name order.
    EXPECT_EQ(names(), QStringList({"file10.txt", "File2.jpg", "beta.pdf", "alpha.zip"}));
    // After a rescan, the new file joins the same sort: gamma.bin leads because the order is still
    // descending by name.
    tree.sized_file("gamma.bin", 1);
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    EXPECT_EQ(names(),
              QStringList({"gamma.bin", "file10.txt", "File2.jpg", "beta.pdf", "alpha.zip"}));
}

TEST_F(SortingTest, LargeFileListSortsByItsHeadings) {
    auto* threshold = harness.window().findChild<QLineEdit*>("threshold_var");
    auto* large = harness.window().findChild<QTreeView*>("large_files_tree");
    // A threshold of "0" lets every file into the large-file list.
    threshold->setText("0");
    QTest::mouseClick(child<QPushButton>(harness.window(), "large_files_button"), Qt::LeftButton);
    const QStringList largest_first = column_texts(*large->model(), LargeFileModel::kName);
    EXPECT_EQ(largest_first.first(), "alpha.zip");
    // The search already lists the largest first, so the first click on Size keeps that order
    // instead of reversing it.
    click_heading(large, LargeFileModel::kSize);  // largest first already
    EXPECT_EQ(column_texts(*large->model(), LargeFileModel::kName), largest_first);
    click_heading(large, LargeFileModel::kSize);
    // The second click gives ascending size, so File2.jpg, at 5 bytes, comes first.
    EXPECT_EQ(column_texts(*large->model(), LargeFileModel::kName).first(), "File2.jpg");
    click_heading(large, LargeFileModel::kName);
    // Names follow the same collation as in the all-files list.
    EXPECT_EQ(column_texts(*large->model(), LargeFileModel::kName),
              QStringList({"alpha.zip", "beta.pdf", "File2.jpg", "file10.txt"}));
    // A new search keeps the order the user chose.
    threshold->setText("0.00001");  // 10.5 bytes: File2.jpg drops out
    QTest::mouseClick(child<QPushButton>(harness.window(), "large_files_button"), Qt::LeftButton);
    // Files of 30 and 100 bytes stay above 10.5 bytes, and the rerun search keeps the name order
    // the user chose.
    EXPECT_EQ(column_texts(*large->model(), LargeFileModel::kName),
              QStringList({"alpha.zip", "beta.pdf", "file10.txt"}));
}

TEST_F(SortingTest, LongPathsAreCutInTheMiddleAndTheTipShowsThemWhole) {
    // Two 40-character folder names make the path long enough to be cut in the middle in the Path
    // column.
    const std::string deep = std::string(40, 'd') + "/" + std::string(40, 'e') + "/tail.txt";
    tree.file(deep, "x");
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    EXPECT_EQ(list()->textElideMode(), Qt::ElideMiddle);
    click_heading(list(), FilesModel::kName);
    // indexOf returns -1 when the name is missing, and the ASSERT stops the test there.
    const int row = static_cast<int>(names().indexOf("tail.txt"));
    ASSERT_GE(row, 0);
    const QModelIndex cell = view().model().index(row, FilesModel::kPath);
    // The cell is scrolled into view so its rect lies in the viewport; otherwise the tip event
    // could land on another cell.
    list()->scrollTo(cell);
    const QRect rect = list()->visualRect(cell);
    // The help event carries both viewport and global positions; sending it straight to the
    // viewport runs the view's tooltip handling without hovering.
    QHelpEvent tip(QEvent::ToolTip, rect.center(), list()->viewport()->mapToGlobal(rect.center()));
    QCoreApplication::sendEvent(list()->viewport(), &tip);
    // The tip must be the full path, not the elided text shown in the cell.
    EXPECT_EQ(QToolTip::text(), qpath(tree.path(deep)));
    // The tip is hidden so it does not carry over into later tests.
    QToolTip::hideText();
}

}  // namespace
}  // namespace vantorel::testing
