// The main window from the keyboard: Enter in the entries, the tab order and
// the focus mark of the flat buttons, and the default answer of a delete's
// confirmation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "catalogue/view/files_view.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

// The window shown and active, so that focus and Tab behave as for a user.
struct ActiveWindow : AppHarness {
    ActiveWindow() {
        window().show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
};

TEST(Keyboard, EnterInTheFolderEntryScansAndInTheThresholdEntrySearches) {
    TempTree tree;
    tree.sized_file("big.bin", 3000);
    tree.file("small.txt", "x");
    ActiveWindow harness;
    harness.window().path_entry->setText(qpath(tree.root()));
    QTest::keyClick(harness.window().path_entry, Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return harness.status().startsWith("扫描完成"); }));
    EXPECT_EQ(harness.app->files_view().model().rowCount(), 2);

    auto* threshold = harness.window().findChild<QLineEdit*>("threshold_var");
    threshold->setText("0.001");                // 1048.576 bytes: only big.bin
    QTest::keyClick(threshold, Qt::Key_Enter);  // the keypad's Enter
    EXPECT_EQ(harness.window().notebook->currentIndex(), kTabLargeFiles);
    auto* list = harness.window().findChild<QTreeView*>("large_files_tree");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "big.bin");
}

TEST(Keyboard, TabFollowsTheScreenFromTopToBottom) {
    ActiveWindow harness;
    MainWindow& window = harness.window();
    FilesView& files = harness.app->files_view();
    const std::vector<QWidget*> expected = {
        window.browse_button,      window.scan_button,          window.duplicates_button,
        window.large_files_button, window.empty_folders_button, window.cleanup_button,
        window.notebook->tabBar(), files.search_entry,          files.rename_button,
        files.copy_button,         files.delete_button,         files.files_tree,
        window.export_button,      window.path_entry,  // and round again
    };
    window.path_entry->setFocus();
    std::vector<QWidget*> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, expected);
}

TEST(Keyboard, AFocusedFlatButtonIsRingedAndKeepsItsSize) {
    ActiveWindow harness;
    MainWindow& window = harness.window();
    FilesView& files = harness.app->files_view();
    for (QPushButton* button : {window.browse_button, window.scan_button, window.cleanup_button,
                                window.export_button, files.rename_button, files.delete_button}) {
        SCOPED_TRACE(button->text().toStdString());
        const QSize size = button->size();
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage ringed = button->grab().toImage();
        EXPECT_EQ(button->size(), size);
        // The left edge, half-way down, takes the text colour.
        const QPoint edge(0, plain.height() / 2);
        EXPECT_NE(plain.pixelColor(edge), ringed.pixelColor(edge));
        EXPECT_EQ(ringed.pixelColor(edge), button->palette().color(QPalette::ButtonText))
            << ringed.pixelColor(edge).name().toStdString();
    }
}

TEST(Keyboard, AClickLeavesTheFocusWhereItWas) {
    ActiveWindow harness;
    harness.window().path_entry->setFocus();
    QTest::mouseClick(harness.window().large_files_button, Qt::LeftButton);  // warns: no scan
    EXPECT_EQ(QApplication::focusWidget(), harness.window().path_entry);
}

// The real message box, answered by a key press once it is up.
TEST(Keyboard, EnterInADeleteConfirmationAnswersNo) {
    for (QuestionIcon icon : {QuestionIcon::question, QuestionIcon::warning}) {
        QtDialogs dialogs;
        QMessageBox* box = nullptr;
        QAbstractButton* default_button = nullptr;
        QTimer::singleShot(0, [&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            default_button = box->defaultButton();
            EXPECT_EQ(default_button, box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "确认删除", "确定要删除文件吗？", icon));
        EXPECT_NE(default_button, nullptr);
    }
}

}  // namespace
}  // namespace vantorel::testing
