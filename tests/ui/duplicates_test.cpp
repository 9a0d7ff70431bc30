// The duplicates tab: a search from the button, the grouped list, the menu
// and deleting a member.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <thread>

#include "duplicates/view/duplicates_controller.h"
#include "platform/qt/reveal_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

struct DuplicatesHarness : AppHarness {
    TempTree tree;

    DuplicatesView& view() { return app->duplicates().view(); }
    DuplicatesModel& model() { return view().model(); }
    // The tab's widgets and its menu's actions, by name.
    QTreeView& list() { return *child<QTreeView>(window(), "duplicates_tree"); }
    QMenu& menu() { return *child<QMenu>(window(), "duplicates_menu"); }
    QAction* action(const char* name) { return child<QAction>(window(), name); }
    QString info() { return child<QLabel>(window(), "duplicates_info_label")->text(); }

    // Scans the tree, clicks "⧉ 重复" and waits for the outcome. The search
    // is then dated an hour later, as if the files had been at rest when it
    // ran: a file changed within a time-stamp tick of the search is compared
    // byte by byte on a worker before a delete, and fixtures are that fresh.
    bool find() {
        if (!scan_and_find_duplicates(qpath(tree.root()))) {
            return false;
        }
        for (DuplicateGroup& group : app->duplicates().groups()) {
            group.searched_at += std::chrono::nanoseconds(std::chrono::hours(1)).count();
        }
        return true;
    }

    QModelIndex row(int group, int member = -1) {
        const QModelIndex top = model().index(group, 0);
        return member < 0 ? top : model().index(member, 0, top);
    }
    QString text(int group, int member, int column = 0) {
        return row(group, member).siblingAtColumn(column).data().toString();
    }

    void right_press(const QModelIndex& index) {
        QTreeView* tree_view = &list();
        tree_view->scrollTo(index);
        QTest::mousePress(tree_view->viewport(), Qt::RightButton, {},
                          tree_view->visualRect(index.siblingAtColumn(2)).center());
    }

    // Opens the menu on a member row and picks "✕ 删除此文件", answering
    // the confirmation with `yes`.
    void delete_member(int group, int member, bool yes = true) {
        dialogs.answers.push_back(yes);
        right_press(row(group, member));
        EXPECT_TRUE(menu().isVisible());
        action("delete_action")->trigger();
        menu().hide();
    }

    // The paths of the catalogue whose content is `content`, in catalogue
    // order: the members of its group, as the search orders them.
    std::vector<NativeString> catalogue_paths_with(const std::string& content) {
        std::vector<NativeString> paths;
        for (const FileRecord& record : app->state().files_data->snapshot()) {
            if (read_whole_file(record->path()) == content) {
                paths.push_back(record->path());
            }
        }
        return paths;
    }

    QStringList statuses_seen(const QSignalSpy& statuses) {
        QStringList seen;
        for (const auto& args : statuses) {
            seen << args.at(0).toString();
        }
        return seen;
    }
};

// Gives a file another modification time; its bytes stay as they are.
void touch(const QString& path) {
    set_modified_time(native_from_qstring(path), 1000);
}

// Lets a worker run while the UI thread is busy, so that what it posts
// waits in the queue.
void let_workers_post() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST(Duplicates, SearchShowsStepsThenTheExpandedGroups) {
    DuplicatesHarness h;
    for (const char* name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"}) {
        h.tree.file(name, "three");
    }
    h.tree.file("unique.txt", "other");
    h.tree.file("empty1"), h.tree.file("empty2");
    QSignalSpy statuses(&h.window(), &MainWindow::status_changed);
    ASSERT_TRUE(h.find());

    QStringList seen;
    for (const auto& args : statuses) {
        seen << args.at(0).toString();
    }
    EXPECT_EQ(seen.mid(2), QStringList({"正在查找重复文件，请稍候...", "步骤1/3: 按文件大小分组...",
                                        "步骤2/3: 快速哈希... 0/4", "步骤2/3: 快速哈希 25% (1/4)",
                                        "步骤3/3: 完整验证... 0/3", "步骤3/3: 完整验证 33% (1/3)",
                                        "找到 1 组重复文件，共 2 个重复"}));
    EXPECT_EQ(child<QTabWidget>(h.window(), "notebook")->currentIndex(), 1);
    EXPECT_EQ(h.info(), "找到 1 组重复文件 · 浪费 10.00 B");

    ASSERT_EQ(h.model().rowCount(), 1);
    EXPECT_EQ(h.text(0, -1), "🔄 重复组 1 - 3 个文件 - 浪费 10.00 B");
    EXPECT_TRUE(h.list().isExpanded(h.row(0)));
    const std::vector<NativeString> members = h.catalogue_paths_with("three");
    ASSERT_EQ(h.model().rowCount(h.row(0)), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(h.text(0, j, 0), j == 0 ? "✓" : "  ");
        EXPECT_EQ(h.text(0, j, 1), QStringLiteral("1.%1").arg(j + 1));
        EXPECT_EQ(h.text(0, j, 4), qpath(members[static_cast<std::size_t>(j)]));
        EXPECT_EQ(h.text(0, j, 3), "5.00 B");
    }
    EXPECT_EQ(h.text(0, 0, 2), qpath(members[0].substr(members[0].rfind(kPathSeparator) + 1)));
}

TEST(Duplicates, DeletingFromATwoMemberGroupRemovesItAndRenumbers) {
    DuplicatesHarness h;
    h.tree.file("a1", "aa"), h.tree.file("a2", "aa");
    h.tree.file("b1", "bbb"), h.tree.file("b2", "bbb");
    ASSERT_TRUE(h.find());
    ASSERT_EQ(h.model().rowCount(), 2);
    const QString second_title = h.text(1, -1);
    const QString victim_path = h.text(0, 1, 4), victim_name = h.text(0, 1, 2);
    const QString victim_size = h.text(0, 1, 3);

    h.delete_member(0, 1);
    ASSERT_EQ(h.dialogs.shown.size(), 2u);
    EXPECT_EQ(h.dialogs.shown[0].kind, "warning-question");
    EXPECT_EQ(h.dialogs.shown[0].title, "确认删除");
    EXPECT_EQ(h.dialogs.shown[0].text, "确定要删除这个文件吗？\n\n📄 文件名: " + victim_name +
                                           "\n📂 路径: " + victim_path + "\n📏 大小: " + victim_size +
                                           "\n\n⚠️ 删除后无法恢复！");
    EXPECT_EQ(h.dialogs.shown[1].kind, "info");
    EXPECT_EQ(h.dialogs.shown[1].title, "删除成功");
    EXPECT_EQ(h.dialogs.shown[1].text, "文件已删除！\n\n" + victim_name);
    EXPECT_EQ(h.status(), "已删除: " + victim_name);
    EXPECT_FALSE(QFile::exists(victim_path));

    ASSERT_EQ(h.model().rowCount(), 1);  // the group went; the other is now group 1
    EXPECT_EQ(h.text(0, -1), QString(second_title).replace("重复组 2", "重复组 1"));
    EXPECT_EQ(h.text(0, 0, 1), "1.1");
    EXPECT_EQ(h.text(0, 1, 1), "1.2");
    EXPECT_EQ(h.app->duplicates().groups().size(), 1u);
    EXPECT_EQ(h.app->state().files_data->size(), 3u);  // the catalogue follows the delete
}

TEST(Duplicates, DeletingFromAThreeMemberGroupLowersTheWaste) {
    DuplicatesHarness h;
    h.tree.file("x1", "12345"), h.tree.file("x2", "12345"), h.tree.file("x3", "12345");
    ASSERT_TRUE(h.find());
    EXPECT_EQ(h.text(0, -1), "🔄 重复组 1 - 3 个文件 - 浪费 10.00 B");
    h.delete_member(0, 0);
    EXPECT_EQ(h.text(0, -1), "🔄 重复组 1 - 2 个文件 - 浪费 5.00 B");
    EXPECT_EQ(h.info(), "找到 1 组重复文件 · 浪费 5.00 B");
    EXPECT_EQ(h.text(0, 0, 0), "✓");
}

TEST(Duplicates, TheFirstMembersMarkHasRoomAfterTheIndentation) {
    DuplicatesHarness h;
    h.tree.file("x1", "12345"), h.tree.file("x2", "12345");
    h.window().show();
    ASSERT_TRUE(h.find());
    QTreeView* list = &h.list();
    const QModelIndex mark = h.row(0, 0);
    ASSERT_EQ(mark.data().toString(), "✓");
    // What the item delegate keeps for text: the cell less its margins.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const int room = list->visualRect(mark).width() - 2 * margin;
    EXPECT_GE(room, list->fontMetrics().horizontalAdvance("✓"));
    EXPECT_GE(list->columnWidth(0), 50);
}

TEST(Duplicates, DeletingTheLastGroupLeavesNoDuplicates) {
    DuplicatesHarness h;
    h.tree.file("p", "pair"), h.tree.file("q", "pair");
    ASSERT_TRUE(h.find());
    h.delete_member(0, 0);
    EXPECT_EQ(h.model().rowCount(), 0);
    EXPECT_EQ(h.info(), "未找到重复文件");
    EXPECT_TRUE(h.app->duplicates().groups().empty());
}

// A single delete that empties its folder offers it too; "否" keeps it. The
// empty-folder list, once shown, catches up without taking the tab or the
// status line.
TEST(Duplicates, ASingleDeleteOffersItsEmptiedFolderAndTab3CatchesUp) {
    DuplicatesHarness h;
    h.tree.folder("empty_before");
    h.tree.file("a1", "aa");
    const NativeString victim = h.tree.file("sub/a2", "aa");
    ASSERT_TRUE(h.find());
    auto* empty_list = h.window().findChild<QPlainTextEdit*>("empty_folders_text");
    QTest::mouseClick(child<QPushButton>(h.window(), "empty_folders_button"), Qt::LeftButton);
    ASSERT_TRUE(wait_until([&] { return h.status() == "找到 1 个空文件夹"; }));
    EXPECT_EQ(empty_list->toPlainText(), "📁 " + qpath(h.tree.path("empty_before")) + "\n\n");
    child<QTabWidget>(h.window(), "notebook")->setCurrentIndex(kTabDuplicates);

    const int member = h.text(0, 0, 4) == qpath(victim) ? 0 : 1;
    h.dialogs.answers = {true, false};
    h.right_press(h.row(0, member));
    h.action("delete_action")->trigger();
    h.menu().hide();
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[1].text, "删除后有 1 个文件夹变为空，是否一并删除？");
    EXPECT_EQ(h.dialogs.shown[2].title, "删除成功");
    EXPECT_EQ(h.dialogs.shown[2].text, "文件已删除！\n\na2");
    EXPECT_FALSE(QFile::exists(qpath(victim)));
    EXPECT_TRUE(QFile::exists(qpath(h.tree.path("sub"))));

    ASSERT_TRUE(wait_until(
        [&] { return empty_list->toPlainText().contains(qpath(h.tree.path("sub")) + "\n"); }));
    EXPECT_TRUE(empty_list->toPlainText().contains(qpath(h.tree.path("empty_before")) + "\n"));
    EXPECT_EQ(h.status(), "已删除: a2");
    EXPECT_EQ(child<QTabWidget>(h.window(), "notebook")->currentIndex(), kTabDuplicates);
}

TEST(Duplicates, MenuOpensOnlyOnMemberRows) {
    DuplicatesHarness h;
    h.tree.file("p", "pair"), h.tree.file("q", "pair");
    ASSERT_TRUE(h.find());
    h.right_press(h.row(0));
    EXPECT_FALSE(h.menu().isVisible());
    h.right_press(h.row(0, 1));
    EXPECT_TRUE(h.menu().isVisible());
    EXPECT_EQ(h.view().selected_member()->record->path(),
              h.app->duplicates().groups()[0].members[1]->path());
    h.menu().hide();

    h.view().update_progress_tree("正在扫描中，请稍候...");
    EXPECT_EQ(h.text(0, -1), "⚡ 正在扫描中，请稍候...");
    h.right_press(h.row(0));
    EXPECT_FALSE(h.menu().isVisible());
    h.app->duplicates().delete_selected_duplicate();  // nothing selected: nothing asked
    EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST(Duplicates, KeysOnTheListDeleteAndOpenTheMenuOfMemberRowsOnly) {
    DuplicatesHarness h;
    h.tree.file("x1", "12345"), h.tree.file("x2", "12345"), h.tree.file("x3", "12345");
    ASSERT_TRUE(h.find());
    QTreeView* list = &h.list();
    list->setCurrentIndex(h.row(0));  // the group row
    QTest::keyClick(list, Qt::Key_Menu);
    EXPECT_FALSE(h.menu().isVisible());
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(h.dialogs.shown.empty());

    QTest::keyClick(list, Qt::Key_Down);  // member 1.1
    QTest::keyClick(list, Qt::Key_Down);  // member 1.2
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(h.menu().isVisible());
    h.menu().hide();
    const QString victim = h.text(0, 1, 4);
    h.dialogs.answers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(h.dialogs.shown.size(), 2u);
    EXPECT_EQ(h.dialogs.shown[0].kind, "warning-question");
    EXPECT_TRUE(h.dialogs.shown[0].text.contains(victim));
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_EQ(h.text(0, -1), "🔄 重复组 1 - 2 个文件 - 浪费 5.00 B");
}

TEST(Duplicates, AnsweringNoDeletesNothing) {
    DuplicatesHarness h;
    const NativeString p = h.tree.file("p", "pair");
    h.tree.file("q", "pair");
    ASSERT_TRUE(h.find());
    h.delete_member(0, 0, false);
    EXPECT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_TRUE(QFile::exists(qpath(p)));
    EXPECT_EQ(h.model().rowCount(), 1);
}

// The groups are a snapshot: once the other copy is gone or changed,
// deleting this one would lose the content.
TEST(Duplicates, RefusesToDeleteTheLastCopy) {
    const std::function<void(TempTree&, const QString&)> spoil_the_other[] = {
        [](TempTree&, const QString& other) { QFile::remove(other); },
        [](TempTree& tree, const QString& other) {
            tree.file(QFileInfo(other).fileName().toStdString(), "PAIR");
        },
    };
    for (const auto& spoil : spoil_the_other) {
        DuplicatesHarness h;
        h.tree.file("p", "pair"), h.tree.file("q", "pair");
        ASSERT_TRUE(h.find());
        const QString kept = h.text(0, 0, 4);
        spoil(h.tree, h.text(0, 1, 4));
        h.delete_member(0, 0);
        ASSERT_TRUE(wait_until([&] { return h.dialogs.shown.size() == 2u; }));
        EXPECT_EQ(h.dialogs.shown[1].kind, "error");
        EXPECT_EQ(h.dialogs.shown[1].title, "删除失败");
        EXPECT_EQ(h.dialogs.shown[1].text,
                  "无法删除文件！\n\n错误: 组内已没有与它内容相同的其他文件，它可能是最后一份");
        EXPECT_TRUE(QFile::exists(kept));
        EXPECT_EQ(h.model().rowCount(h.row(0)), 2);  // the view is left as it was
    }
}

// The check before a delete reads nothing while the member and another copy
// are as the search saw them; once they may have changed it compares their
// bytes on a worker, the window showing it is busy, and asks nothing more.
TEST(Duplicates, DeletesAtOnceWhenNothingChangedAndChecksOnAWorkerOtherwise) {
    DuplicatesHarness h;
    h.tree.file("x1", "12345"), h.tree.file("x2", "12345"), h.tree.file("x3", "12345");
    ASSERT_TRUE(h.find());
    QSignalSpy statuses(&h.window(), &MainWindow::status_changed);

    const QString third = h.text(0, 2, 4);
    h.delete_member(0, 2);
    EXPECT_FALSE(QFile::exists(third));  // before the event loop ran again
    ASSERT_EQ(h.dialogs.shown.size(), 2u);
    EXPECT_EQ(h.dialogs.shown[1].title, "删除成功");

    touch(h.text(0, 0, 4)), touch(h.text(0, 1, 4));
    const QString second = h.text(0, 1, 4);
    h.delete_member(0, 1);  // the worker may have moved the copy aside already
    EXPECT_EQ(h.status(), "正在核对文件内容，请稍候...");
    EXPECT_FALSE(h.action("delete_action")->isEnabled());
    EXPECT_EQ(h.window().cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(wait_until([&] { return h.dialogs.shown.size() == 4u; }));
    EXPECT_EQ(h.dialogs.shown[2].title, "确认删除");
    EXPECT_EQ(h.dialogs.shown[3].title, "删除成功");
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(h.action("delete_action")->isEnabled());
    EXPECT_EQ(h.window().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(h.model().rowCount(), 0);
    EXPECT_EQ(h.statuses_seen(statuses).count("正在核对文件内容，请稍候..."), 1);
}

// What a search posted before a newer one started is dropped: the status
// goes through the newer search's steps once.
TEST(Duplicates, ANewSearchDropsWhatTheSearchBeforePosted) {
    DuplicatesHarness h;
    h.tree.file("a1", "aa"), h.tree.file("a2", "aa");
    ASSERT_TRUE(h.scan(qpath(h.tree.root())));
    QSignalSpy statuses(&h.window(), &MainWindow::status_changed);
    h.app->duplicates().find_duplicates();
    let_workers_post();
    h.app->duplicates().find_duplicates();
    ASSERT_TRUE(wait_until([&] { return h.status().startsWith(QStringLiteral("找到")); }));
    wait_until([] { return false; }, 300);  // whatever else was queued runs
    const QStringList seen = h.statuses_seen(statuses);
    EXPECT_EQ(seen.count("正在查找重复文件，请稍候..."), 2);
    EXPECT_EQ(seen.count("步骤1/3: 按文件大小分组..."), 1) << seen.join(" | ").toStdString();
    EXPECT_EQ(seen.count("找到 1 组重复文件，共 1 个重复"), 1);
    EXPECT_EQ(h.app->duplicates().groups().size(), 1u);
}

// A new scan stops the running search: its worker lets go of the old
// catalogue's records at once, and nothing it found or posted shows under
// the new catalogue; the tab waits for a new search.
TEST(Duplicates, ANewScanStopsTheRunningSearch) {
    DuplicatesHarness h;
    for (const char* name : {"old/big1", "old/big2"}) {
        std::filesystem::resize_file(h.tree.file(name), 512 << 20);  // sparse
    }
    h.tree.file("old/s1", "s"), h.tree.file("old/s2", "s");
    h.tree.file("new/n1", "n"), h.tree.file("new/n2", "n");
    ASSERT_TRUE(h.scan(qpath(h.tree.path("old"))));
    std::weak_ptr<const FileTable> old_files = h.app->state().files_data->snapshot().table();
    h.app->duplicates().find_duplicates();
    let_workers_post();
    ASSERT_TRUE(h.scan(qpath(h.tree.path("new"))));
    EXPECT_TRUE(wait_until([&] { return old_files.expired(); }, 20'000));
    wait_until([&] { return !h.app->duplicates().groups().empty(); }, 300);
    EXPECT_TRUE(h.app->duplicates().groups().empty());
    EXPECT_EQ(h.model().rowCount(), 0);
    EXPECT_EQ(h.info(), "等待扫描重复文件...");
    EXPECT_TRUE(h.status().startsWith(QStringLiteral("扫描完成")));
}

TEST(Duplicates, NeedsAScanAndSaysWhenThereAreNone) {
    DuplicatesHarness h;
    QTest::mouseClick(child<QPushButton>(h.window(), "duplicates_button"), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].kind, "warning");
    EXPECT_EQ(h.dialogs.shown[0].title, "提示");
    EXPECT_EQ(h.dialogs.shown[0].text, "请先扫描文件！");
    EXPECT_EQ(h.info(), "等待扫描重复文件...");

    h.tree.file("one", "1"), h.tree.file("two", "22");
    ASSERT_TRUE(h.find());
    EXPECT_EQ(h.status(), "未找到重复文件");
    EXPECT_EQ(h.info(), "未找到重复文件");
    EXPECT_EQ(h.model().rowCount(), 0);
}

TEST(Duplicates, ClosingTheAppDuringASearchNeitherHangsNorCrashes) {
    auto h = std::make_unique<DuplicatesHarness>();
    for (int i = 0; i < 2000; ++i) {
        h->tree.file("d" + std::to_string(i % 20) + "/f" + std::to_string(i),
                     std::to_string(i % 700));
    }
    ASSERT_TRUE(h->scan(qpath(h->tree.root())));
    QTest::mouseClick(child<QPushButton>(h->window(), "duplicates_button"), Qt::LeftButton);
    h.reset();  // the worker stops; its later posts are dropped
    wait_until([] { return false; }, 300);
}

TEST(Duplicates, RevealShowsTheMemberAndReportsFailure) {
    DuplicatesHarness h;
    const NativeString first = h.tree.file(
                           "x\xFF"
                           "1",
                           "same"),
                       second = h.tree.file("x2", "same");
    ASSERT_TRUE(h.find());
    h.right_press(h.row(0, 0));
    h.action("open_location_action")->trigger();
    h.menu().hide();
    ASSERT_EQ(h.shell.revealed.size(), 1u);
    EXPECT_TRUE(h.shell.revealed[0] == first || h.shell.revealed[0] == second);

    h.shell.failure = "no file browser";
    h.right_press(h.row(0, 1));
    h.action("open_location_action")->trigger();
    h.menu().hide();
    ASSERT_FALSE(h.dialogs.shown.empty());
    EXPECT_EQ(h.dialogs.shown.back().title, "错误");
    EXPECT_EQ(h.dialogs.shown.back().text, "无法打开文件位置！\n\nno file browser");
}

#ifndef _WIN32
// The address handed to the file browsers of Linux desktops.
TEST(RevealFile, UriKeepsEveryByteOfTheName) {
    EXPECT_EQ(file_uri("/tmp/a b/100%#?.txt"), "file:///tmp/a%20b/100%25%23%3F.txt");
    EXPECT_EQ(file_uri("/tmp/\xff\xfe-\xe4\xb8\xad"), "file:///tmp/%FF%FE-%E4%B8%AD");
}
#endif

}  // namespace
}  // namespace vantorel::testing
