// Tab 3: "☰ 空文件夹", the list of empty folders and their removal.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTabWidget>
#include <filesystem>

#include "analyses/view/empty_folders_controller.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

// Holds the tab's text area and delete button, looked up once by object name when constructed, so
// each may be null and a test checks them before use; the helpers drive a search through the
// window's own buttons, as a user would.
struct EmptyFoldersTab {
    explicit EmptyFoldersTab(AppHarness& harness)
        : harness(harness),
          text(harness.window().findChild<QPlainTextEdit*>("empty_folders_text")),
          delete_button(harness.window().findChild<QPushButton*>("delete_empty_folders_button")) {}

    // Chooses `folder` with "浏览" (no scan needed) and searches it.
    bool search_in(const NativeString& folder) {
        // The queued path is what the fake folder chooser returns when the browse button opens it,
        // so it must be pushed before the click; this makes the folder current without a scan.
        harness.dialogs.chosen_paths.push_back(qpath(folder));
        QTest::mouseClick(child<QPushButton>(harness.window(), "browse_button"), Qt::LeftButton);
        return search();
    }
    // Presses "☰ 空文件夹" and waits for the search's completion.
    bool search() {
        // The search does not end with the click: its result arrives later on the event loop, so
        // the status line is polled for it.
        QTest::mouseClick(child<QPushButton>(harness.window(), "empty_folders_button"),
                          Qt::LeftButton);
        // The result of the wait is passed back so callers can ASSERT_TRUE on it and stop if no
        // result came.
        return wait_for_completion();
    }
    bool wait_for_completion() {
        // The two final status texts: one starting with "找到" for any count (e.g. "找到 2 个空文件夹"),
        // and the fixed text for none.
        return wait_until([&] {
            return harness.status().startsWith(QStringLiteral("找到")) ||
                   harness.status() == QStringLiteral("未找到空文件夹");
        });
    }

    AppHarness& harness;
    QPlainTextEdit* text;
    QPushButton* delete_button;
};

// Checks the widgets alone, before any search, including that the text area takes Consolas with a
// typewriter fallback hint.
TEST(EmptyFolders, TabShowsTheDeleteButtonAndAMonospaceTextArea) {
    AppHarness harness;
    EmptyFoldersTab tab(harness);
    ASSERT_NE(tab.text, nullptr);
    ASSERT_NE(tab.delete_button, nullptr);
    EXPECT_EQ(tab.delete_button->text(), "🗑️ 删除所有空文件夹");
    EXPECT_EQ(tab.text->font().families().value(0), "Consolas");
    EXPECT_EQ(tab.text->font().styleHint(), QFont::TypeWriter);
    EXPECT_FALSE(tab.text->isReadOnly());
}

// With no folder chosen, both actions stop at a warning instead of acting; the harness records the
// dialogs in the order shown.
TEST(EmptyFolders, NeedsACurrentFolderAndSomethingToDelete) {
    AppHarness harness;
    EmptyFoldersTab tab(harness);
    QTest::mouseClick(child<QPushButton>(harness.window(), "empty_folders_button"), Qt::LeftButton);
    QTest::mouseClick(tab.delete_button, Qt::LeftButton);
    // Exactly two: neither click gets as far as a confirmation question.
    ASSERT_EQ(harness.dialogs.shown.size(), 2u);
    EXPECT_EQ(harness.dialogs.shown[0].kind, "warning");
    EXPECT_EQ(harness.dialogs.shown[0].title, "提示");
    EXPECT_EQ(harness.dialogs.shown[0].text, "请先扫描文件！");
    EXPECT_EQ(harness.dialogs.shown[1].kind, "warning");
    EXPECT_EQ(harness.dialogs.shown[1].title, "提示");
    EXPECT_EQ(harness.dialogs.shown[1].text, "没有空文件夹可删除！");
}

// Folder "a" holds a dotfile, so it is not empty even though the file is hidden, and the search
// finds nothing.
TEST(EmptyFolders, NothingFoundKeepsTheSelectedTab) {
    TempTree tree;
    tree.file("a/.hidden");
    AppHarness harness;
    EmptyFoldersTab tab(harness);
    // The duplicates tab is picked first, so the final check shows that an empty result does not
    // switch tabs, unlike a search that finds folders.
    child<QTabWidget>(harness.window(), "notebook")->setCurrentIndex(kTabDuplicates);
    ASSERT_TRUE(tab.search_in(tree.root()));
    EXPECT_EQ(tab.text->toPlainText(), "未找到空文件夹");
    EXPECT_EQ(harness.status(), "未找到空文件夹");
    EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabDuplicates);
}

// Only the deepest folder "c" is empty at first; removing it empties "b", which the repeated
// search then lists, while "a" still holds "b".
TEST(EmptyFolders, DeletingRemovesOneLevelAndSearchesAgain) {
    TempTree tree;
    tree.folder("a/b/c");
    AppHarness harness;
    EmptyFoldersTab tab(harness);
    ASSERT_TRUE(tab.search_in(tree.root()));
    // Each found folder is one line with a folder sign, followed by a blank line.
    EXPECT_EQ(tab.text->toPlainText(), "📁 " + qpath(tree.path("a/b/c")) + "\n\n");
    EXPECT_EQ(harness.status(), "找到 1 个空文件夹");
    // A search with results brings its own tab forward.
    EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabEmptyFolders);

    QTest::mouseClick(tab.delete_button, Qt::LeftButton);  // answered no
    EXPECT_TRUE(exists_as_entry(tree.path("a/b/c")));

    // The earlier dialogs are cleared so the two counted below come from this click alone, and one
    // yes is queued for the question.
    harness.dialogs.shown.clear();
    harness.dialogs.answers = {true};
    QTest::mouseClick(tab.delete_button, Qt::LeftButton);
    // The removal finishes off the click, so the test waits until both the question and the
    // closing info are recorded.
    ASSERT_TRUE(wait_until([&] { return harness.dialogs.shown.size() == 2u; }));
    EXPECT_EQ(harness.dialogs.shown[0].kind, "question");
    EXPECT_EQ(harness.dialogs.shown[0].title, "确认删除");
    EXPECT_EQ(harness.dialogs.shown[0].text, "确定要删除 1 个空文件夹吗？\n\n此操作不可撤销！");
    EXPECT_EQ(harness.dialogs.shown[1].kind, "info");
    EXPECT_EQ(harness.dialogs.shown[1].title, "完成");
    EXPECT_EQ(harness.dialogs.shown[1].text, "成功删除 1 个空文件夹");
    EXPECT_FALSE(exists_as_entry(tree.path("a/b/c")));
    // The new search may already be done: the removal ends on the event
    // loop that the wait above runs.
    ASSERT_TRUE(tab.wait_for_completion());
    // After "c" went, "b" is now empty and is the only folder listed; "a" is not, since it still
    // holds "b".
    EXPECT_EQ(tab.text->toPlainText(), "📁 " + qpath(tree.path("a/b")) + "\n\n");
}

// A folder found empty but filled before the removal is checked again at removal time and left in
// place with its file.
TEST(EmptyFolders, AFolderThatReceivedAFileMeanwhileIsKept) {
    TempTree tree;
    tree.folder("x");
    tree.folder("y");
    AppHarness harness;
    EmptyFoldersTab tab(harness);
    ASSERT_TRUE(tab.search_in(tree.root()));
    EXPECT_EQ(harness.status(), "找到 2 个空文件夹");
    // The controller's own count agrees with the status line.
    EXPECT_EQ(harness.app->empty_folders().folder_count(), 2u);
    // The file arrives after the search, so "x" is still on the list the removal works from.
    tree.file("x/late.txt", "x");
    harness.dialogs.answers = {true};
    QTest::mouseClick(tab.delete_button, Qt::LeftButton);
    ASSERT_TRUE(wait_until([&] { return harness.dialogs.shown.back().kind == "info"; }));
    // Only "y" is counted as removed.
    EXPECT_EQ(harness.dialogs.shown.back().text, "成功删除 1 个空文件夹");
    EXPECT_TRUE(exists_as_entry(tree.path("x/late.txt")));
    EXPECT_FALSE(exists_as_entry(tree.path("y")));
    // The search after the removal finds nothing: "y" is gone and "x" holds a file.
    ASSERT_TRUE(tab.wait_for_completion());
    EXPECT_EQ(tab.text->toPlainText(), "未找到空文件夹");
}

}  // namespace
}  // namespace vantorel::testing
