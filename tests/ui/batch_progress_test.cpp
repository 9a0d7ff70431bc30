// Long batches: the progress window of a delete of thousands of files and of
// a copy of one large file, and "取消" in it.

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeView>
#include <filesystem>

#include "batch/view/batch_controller.h"
#include "catalogue/view/files_view.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

struct BatchHarness : AppHarness {
    FilesView& files() { return app->files_view(); }
    QTreeView* files_list() { return child<QTreeView>(window(), "files_tree"); }
    QProgressDialog* progress() { return app->batch().progress(); }
    const ShownBox& last_box() { return dialogs.shown.back(); }
    int row_named(const QString& name) {
        for (int row = 0; row < files().model().rowCount(); ++row) {
            if (files().model().index(row, FilesModel::kName).data().toString() == name)
                return row;
        }
        return -1;
    }
    // Presses "取消" in the progress window and waits for the batch's end.
    bool cancel() {
        QPushButton* button = progress()->findChild<QPushButton*>();
        EXPECT_EQ(button->text(), "取消");
        QTest::mouseClick(button, Qt::LeftButton);
        return wait_until([&] { return last_box().title == "完成"; });
    }
};

// The rows of what was deleted go one run at a time: no reset, so the row
// the keyboard is on stays where it was.
TEST(BatchProgress, ADeleteOfThousandsShowsItsProgressAndStopsWhenCancelled) {
    constexpr int kFiles = 5000;
    TempTree tree;
    for (int i = 0; i < kFiles; ++i) {
        tree.file("many/f" + std::to_string(i) + ".txt", "x");
    }
    tree.file("keep.txt", "k");
    BatchHarness h;
    ASSERT_TRUE(h.scan(qpath(tree.root())));
    QTreeView* list = h.files_list();
    QItemSelectionModel* selection = list->selectionModel();
    const QModelIndex keep = h.files().model().index(h.row_named("keep.txt"), 0);
    list->selectAll();
    selection->select(keep, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(keep, QItemSelectionModel::NoUpdate);
    QSignalSpy resets(&h.files().model(), &QAbstractItemModel::modelAboutToBeReset);

    h.dialogs.answers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(h.dialogs.shown[0].text, "确定要删除 5000 个文件吗？\n\n此操作不可撤销！");
    ASSERT_NE(h.progress(), nullptr);
    EXPECT_EQ(h.progress()->windowTitle(), "删除文件");
    // The count, the bytes and the name of the file under way.
    ASSERT_TRUE(wait_until([&] { return h.progress()->labelText().contains("\nf"); }));
    EXPECT_TRUE(h.progress()->labelText().contains(
        QRegularExpression("^\\d+/5000 · [\\d.]+ [A-Z]+ / 4\\.88 KB\nf\\d+\\.txt$")))
        << h.progress()->labelText().toStdString();
    ASSERT_TRUE(h.cancel());

    int deleted = 0;
    for (int i = 0; i < kFiles; ++i) {
        deleted +=
            std::filesystem::exists(tree.path("many/f" + std::to_string(i) + ".txt")) ? 0 : 1;
    }
    EXPECT_LT(deleted, kFiles);
    EXPECT_EQ(
        h.last_box().text,
        QStringLiteral("已取消：已完成 %1 个，未处理 %2 个").arg(deleted).arg(kFiles - deleted));
    EXPECT_EQ(h.progress(), nullptr);
    EXPECT_EQ(h.files().model().rowCount(), kFiles + 1 - deleted);
    EXPECT_EQ(h.app->state().files_data->size(), static_cast<std::size_t>(kFiles + 1 - deleted));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(selection->selectedRows().size(), kFiles - deleted);  // what is left to do
    EXPECT_EQ(list->currentIndex().siblingAtColumn(FilesModel::kName).data().toString(),
              "keep.txt");
}

// A sparse gigabyte: the window moves while the one file is copied, and
// "取消" breaks the copy off, leaving nothing in the destination.
TEST(BatchProgress, ACopyOfALargeFileShowsProgressWithinItAndStopsWhenCancelled) {
    if (running_under_wine()) {
        // Wine's CopyFileExW never calls its progress routine, which is how
        // a copy on Windows reports and stops within a file.
        GTEST_SKIP() << "no progress within a file under Wine";
    }
    TempTree tree, into;
    std::filesystem::resize_file(tree.file("big.bin"), 1ull << 30);
    BatchHarness h;
    ASSERT_TRUE(h.scan(qpath(tree.root())));
    h.files_list()->selectAll();
    h.dialogs.chosen_paths = {qpath(into.root())};
    QTest::mouseClick(child<QPushButton>(h.window(), "copy_button"), Qt::LeftButton);
    ASSERT_NE(h.progress(), nullptr);
    EXPECT_EQ(h.progress()->windowTitle(), "复制文件");
    ASSERT_TRUE(wait_until([&] { return h.progress()->value() > 0; }));
    EXPECT_TRUE(h.progress()->labelText().contains(
        QRegularExpression("^0/1 · [\\d.]+ MB / 1\\.00 GB\nbig\\.bin$")))
        << h.progress()->labelText().toStdString();
    ASSERT_TRUE(h.cancel());
    EXPECT_EQ(h.last_box().text, "已取消：已完成 0 个，未处理 1 个");
    EXPECT_TRUE(std::filesystem::is_empty(into.root()));
}

// The window closes while a large file is copied: the application stops
// the copy and waits for it, so no temporary file is left behind when the
// process ends.
TEST(BatchProgress, ClosingTheApplicationDuringACopyLeavesNoTemporaryFile) {
    TempTree tree, into;
    std::filesystem::resize_file(tree.file("big.bin"), 1ull << 30);
    BatchHarness h;
    ASSERT_TRUE(h.scan(qpath(tree.root())));
    h.files_list()->selectAll();
    h.dialogs.chosen_paths = {qpath(into.root())};
    QTest::mouseClick(child<QPushButton>(h.window(), "copy_button"), Qt::LeftButton);
    ASSERT_NE(h.progress(), nullptr);
    if (running_under_wine()) {
        // Wine's copy reports nothing within a file and cannot be stopped
        // in one: the whole copy may be made, but never left half-made.
        h.app->stop_file_work();
        for (const auto& entry : std::filesystem::directory_iterator(into.root())) {
            EXPECT_EQ(entry.path().filename(), "big.bin");
        }
        return;
    }
    ASSERT_TRUE(wait_until([&] { return h.progress()->value() > 0; }));
    h.app->stop_file_work();
    EXPECT_TRUE(std::filesystem::is_empty(into.root()));
}

}  // namespace
}  // namespace vantorel::testing
