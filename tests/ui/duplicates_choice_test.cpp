// The duplicates tab at scale: choosing copies by hand and by rule,
// deleting the choice together on a worker, and stopping a search.

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "catalogue/core/size_text.h"
#include "duplicates/view/duplicates_controller.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

QString size_text(std::uint64_t bytes) {
    return qs(format_size(bytes));
}

struct ChoiceHarness : AppHarness {
    TempTree tree;

    DuplicatesController& controller() { return app->duplicates(); }
    DuplicatesView& view() { return controller().view(); }
    DuplicatesModel& model() { return view().model(); }
    // The tab's widgets and its menu's actions, by name.
    QTreeView& list() { return *child<QTreeView>(window(), "duplicates_tree"); }
    QMenu& menu() { return *child<QMenu>(window(), "duplicates_menu"); }
    QAction* action(const char* name) { return child<QAction>(window(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(window(), name); }
    QString info() { return child<QLabel>(window(), "duplicates_info_label")->text(); }

    bool find() { return scan_and_find_duplicates(qpath(tree.root())); }

    // The member row showing `path`, wherever the search placed it.
    QModelIndex row_of(const NativeString& path) {
        for (int g = 0; g < model().rowCount(); ++g) {
            const QModelIndex group = model().index(g, 0);
            for (int m = 0; m < model().rowCount(group); ++m) {
                const QModelIndex member = model().index(m, 0, group);
                if (model().member_at(member)->record->path() == path) {
                    return member;
                }
            }
        }
        ADD_FAILURE() << "no row for " << display_text(path);
        return {};
    }
    void click(const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
        list().scrollTo(index);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers,
                          list().visualRect(index.siblingAtColumn(2)).center());
    }
    void right_press(const QModelIndex& index) {
        list().scrollTo(index);
        QTest::mousePress(list().viewport(), Qt::RightButton, {},
                          list().visualRect(index.siblingAtColumn(2)).center());
    }

    std::set<NativeString> chosen() {
        std::set<NativeString> paths;
        for (const DuplicateMember& member : view().chosen_members()) {
            paths.insert(member.record->path());
        }
        return paths;
    }
    // What the list shows as selected, group rows included.
    std::set<NativeString> highlighted() {
        std::set<NativeString> paths;
        for (int g = 0; g < model().rowCount(); ++g) {
            const QModelIndex group = model().index(g, 0);
            EXPECT_FALSE(list().selectionModel()->isSelected(group)) << "group row " << g;
            for (int m = 0; m < model().rowCount(group); ++m) {
                const QModelIndex member = model().index(m, 0, group);
                if (list().selectionModel()->isSelected(member)) {
                    paths.insert(model().member_at(member)->record->path());
                }
            }
        }
        return paths;
    }

    // The members whose row carries "✓".
    std::set<NativeString> marked() {
        std::set<NativeString> paths;
        for (int g = 0; g < model().rowCount(); ++g) {
            const QModelIndex group = model().index(g, 0);
            for (int m = 0; m < model().rowCount(group); ++m) {
                const QModelIndex member = model().index(m, 0, group);
                if (member.data().toString() == "✓") {
                    paths.insert(model().member_at(member)->record->path());
                }
            }
        }
        return paths;
    }

    // Opens the menu on the row of `path` and picks `action`.
    void pick_in_menu(const NativeString& path, QAction* action) {
        right_press(row_of(path));
        ASSERT_TRUE(menu().isVisible());
        action->trigger();
        menu().hide();
    }

    // Clicks "✕ 删除选中", answers the confirmation with `yes` and, when
    // yes, waits for the box that ends the deletion.
    bool delete_chosen(bool yes = true) {
        dialogs.answers.push_back(yes);
        const std::size_t before = dialogs.shown.size();
        QTest::mouseClick(button("delete_chosen_button"), Qt::LeftButton);
        return !yes || wait_until([&] {
            return dialogs.shown.size() == before + 2 && dialogs.shown.back().title == "完成";
        });
    }
};

// Each rule chooses all members of every group but the one it keeps, and
// the summary line counts the choice; group rows are never chosen.
TEST(DuplicatesChoice, RuleButtonsChooseAllButOneMemberOfEveryGroup) {
    ChoiceHarness h;
    const NativeString a_old = h.tree.file("deep/er/a_old", "aaaa"),
                       a_new = h.tree.file("deep/er/a_new", "aaaa"),
                       a_mid = h.tree.file("a_mid", "aaaa");
    const NativeString b_new = h.tree.file("deep/er/b_new", "bb"),
                       b_old = h.tree.file("b_old", "bb");
    set_modified_time(a_old, 1'000'000), set_modified_time(a_new, 3'000'000);
    set_modified_time(a_mid, 2'000'000);
    set_modified_time(b_old, 1'000'000), set_modified_time(b_new, 3'000'000);
    ASSERT_TRUE(h.find());
    const QString summary = h.info();
    const auto first_of = [&](const NativeString& path) {
        return h.model().member_at(h.row_of(path).siblingAtRow(0))->record->path();
    };

    const struct {
        QPushButton* button;
        std::set<NativeString> kept;
    } rules[] = {
        {h.button("keep_newest_button"), {a_new, b_new}},
        {h.button("keep_oldest_button"), {a_old, b_old}},
        {h.button("keep_shortest_button"), {a_mid, b_old}},
        {h.button("keep_first_button"), {first_of(a_old), first_of(b_old)}},
    };
    const std::set<NativeString> all = {a_old, a_new, a_mid, b_new, b_old};
    EXPECT_EQ(h.marked(), (std::set{first_of(a_old), first_of(b_old)}));
    for (const auto& rule : rules) {
        QTest::mouseClick(rule.button, Qt::LeftButton);
        std::set<NativeString> expected;
        std::ranges::set_difference(all, rule.kept, std::inserter(expected, expected.end()));
        EXPECT_EQ(h.chosen(), expected) << rule.button->text().toStdString();
        EXPECT_EQ(h.highlighted(), expected);
        EXPECT_EQ(h.marked(), rule.kept);  // the "✓" follows the copy kept
        EXPECT_EQ(h.info(), "已选择 3 个文件 · " + size_text(10) + "，保留 2 个 · 删除 3 个");
    }
    QTest::mouseClick(h.button("clear_choice_button"), Qt::LeftButton);
    EXPECT_TRUE(h.chosen().empty());
    EXPECT_EQ(h.info(), summary);
    EXPECT_EQ(h.marked(), (std::set{first_of(a_old), first_of(b_old)}));
    for (const NativeString& path : all) {
        EXPECT_TRUE(exists_as_entry(path));  // choosing touches nothing
    }

    QTest::mouseClick(h.button("keep_newest_button"), Qt::LeftButton);
    h.controller().find_duplicates();
    EXPECT_EQ(h.info(), "正在查找重复文件，请稍候...");  // the choice went with its rows
    EXPECT_TRUE(wait_until([&] { return h.status().startsWith(QStringLiteral("找到")); }));
}

// The menu's folder entries choose by the folder of the member they were
// opened on, with the folders below it, in every group; groups with no copy
// there stay unchosen and the summary says how many.
TEST(DuplicatesChoice, TheFolderEntriesChooseByTheMembersFolder) {
    ChoiceHarness h;
    const NativeString a1 = h.tree.file("lib/a1", "aaaa"), a2 = h.tree.file("lib/sub/a2", "aaaa"),
                       a3 = h.tree.file("copies/a3", "aaaa");
    const NativeString b1 = h.tree.file("lib2/b1", "bb"), b2 = h.tree.file("lib/b2", "bb");
    const NativeString c1 = h.tree.file("x/c1", "c"), c2 = h.tree.file("y/c2", "c");
    ASSERT_TRUE(h.find());
    const NativeString c_first = h.model().member_at(h.row_of(c1).siblingAtRow(0))->record->path();
    EXPECT_EQ(h.action("keep_folder_action")->text(), "保留此文件夹中的副本");
    EXPECT_EQ(h.action("delete_folder_action")->text(), "删除此文件夹中的副本");

    h.pick_in_menu(a1, h.action("keep_folder_action"));
    EXPECT_EQ(h.chosen(), (std::set{a3, b1}));
    EXPECT_EQ(h.marked(), (std::set{a1, a2, b2, c_first}));
    EXPECT_EQ(h.info(), "已选择 2 个文件 · 6.00 B，1 组未涉及，保留 3 个 · 删除 2 个");

    h.pick_in_menu(a1, h.action("delete_folder_action"));
    EXPECT_EQ(h.chosen(), (std::set{a1, a2, b2}));
    EXPECT_EQ(h.marked(), (std::set{a3, b1, c_first}));
    EXPECT_EQ(h.info(), "已选择 3 个文件 · 10.00 B，1 组未涉及，保留 2 个 · 删除 3 个");

    h.pick_in_menu(a2, h.action("keep_folder_action"));  // "lib/sub" alone
    EXPECT_EQ(h.chosen(), (std::set{a1, a3}));
    EXPECT_EQ(h.info(), "已选择 2 个文件 · 8.00 B，2 组未涉及，保留 1 个 · 删除 2 个");
    for (const NativeString& path : {a1, a2, a3, b1, b2, c1, c2}) {
        EXPECT_TRUE(exists_as_entry(path));  // choosing touches nothing
    }
}

// After a delete, the folders it left empty are offered in one question,
// "否" by default; on "是" they go, and the box that ends the delete says so.
TEST(DuplicatesChoice, OffersToRemoveTheFoldersADeleteEmptied) {
    ChoiceHarness h;
    const NativeString kept_a = h.tree.file("lib/a", "aaaa"), kept_b = h.tree.file("lib/b", "bb");
    h.tree.file("copies/x/a", "aaaa"), h.tree.file("copies/x/y/b", "bb");
    ASSERT_TRUE(h.find());
    h.pick_in_menu(kept_a, h.action("keep_folder_action"));
    h.dialogs.answers = {true, true};
    QTest::mouseClick(h.button("delete_chosen_button"), Qt::LeftButton);
    ASSERT_TRUE(wait_until([&] { return h.dialogs.shown.back().title == "完成"; }));

    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    const ShownBox& ask = h.dialogs.shown[1];
    EXPECT_EQ(ask.kind, "question");
    EXPECT_EQ(ask.title, "确认删除");
    EXPECT_EQ(ask.text, "删除后有 3 个文件夹变为空，是否一并删除？");
    EXPECT_EQ(h.dialogs.shown[2].text, "已删除 2 个文件，释放 6.00 B\n\n成功删除 3 个空文件夹");
    EXPECT_FALSE(exists_as_entry(h.tree.path("copies")));
    EXPECT_TRUE(exists_as_entry(kept_a) && exists_as_entry(kept_b));
}

// Shift takes the members between two rows but no group row; Ctrl adds and
// takes away single members.
TEST(DuplicatesChoice, ClickShiftAndCtrlChooseMembersOnly) {
    ChoiceHarness h;
    h.tree.file("a1", "aaaa"), h.tree.file("a2", "aaaa"), h.tree.file("a3", "aaaa");
    h.tree.file("b1", "bb"), h.tree.file("b2", "bb"), h.tree.file("b3", "bb");
    ASSERT_TRUE(h.find());
    const QModelIndex first_group = h.model().index(0, 0), second_group = h.model().index(1, 0);
    const auto member = [&](const QModelIndex& group, int row) {
        return h.model().index(row, 0, group);
    };
    h.click(member(first_group, 0));
    h.click(member(second_group, 1), Qt::ShiftModifier);
    EXPECT_EQ(h.view().chosen_members().size(), 5u);
    EXPECT_EQ(h.highlighted().size(), 5u);  // and no group row

    h.click(member(first_group, 0), Qt::ControlModifier);
    h.click(member(second_group, 2), Qt::ControlModifier);
    const std::vector<DuplicateMember> chosen = h.view().chosen_members();
    ASSERT_EQ(chosen.size(), 5u);
    EXPECT_EQ(chosen.front().record, h.model().member_at(member(first_group, 1))->record);
    EXPECT_EQ(chosen.back().record, h.model().member_at(member(second_group, 2))->record);

    h.click(second_group);  // a group row replaces the choice, unchosen
    EXPECT_TRUE(h.view().chosen_members().empty());
}

// One confirmation, the deletion on a worker, one box at the end; the
// groups then read as single deletes leave them.
TEST(DuplicatesChoice, DeletesTheChoiceAfterOneConfirmation) {
    ChoiceHarness h;
    const NativeString x1 = h.tree.file("x1", "xx"), x2 = h.tree.file("x2", "xx");
    const NativeString y1 = h.tree.file("y1", "yyy"), y2 = h.tree.file("y2", "yyy"),
                       y3 = h.tree.file("y3", "yyy");
    h.tree.file("z1", "zzzz"), h.tree.file("z2", "zzzz");
    ASSERT_TRUE(h.find());
    ASSERT_EQ(h.model().rowCount(), 3);
    const QString z_title = h.model().index(2, 0).data().toString();

    QTest::mouseClick(h.button("delete_chosen_button"), Qt::LeftButton);  // nothing chosen
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].kind, "warning");
    EXPECT_EQ(h.dialogs.shown[0].title, "提示");
    EXPECT_EQ(h.dialogs.shown[0].text, "请先选择要删除的文件！");

    h.click(h.row_of(x2));
    h.click(h.row_of(y3), Qt::ControlModifier);
    ASSERT_TRUE(h.delete_chosen(false));
    EXPECT_EQ(h.dialogs.shown.size(), 2u);
    EXPECT_TRUE(exists_as_entry(x2) && exists_as_entry(y3));

    ASSERT_TRUE(h.delete_chosen());
    const ShownBox& ask = h.dialogs.shown[2];
    EXPECT_EQ(ask.kind, "warning-question");
    EXPECT_EQ(ask.title, "确认删除");
    EXPECT_EQ(ask.text, "确定要删除选中的 2 个文件吗？\n\n将释放 5.00 B\n\n此操作不可撤销！");
    const ShownBox& done = h.dialogs.shown[3];
    EXPECT_EQ(done.kind, "info");
    EXPECT_EQ(done.text, "已删除 2 个文件，释放 5.00 B");
    EXPECT_EQ(h.status(), "已删除 2 个文件，释放 5.00 B");
    EXPECT_FALSE(exists_as_entry(x2) || exists_as_entry(y3));
    EXPECT_TRUE(exists_as_entry(x1) && exists_as_entry(y1) && exists_as_entry(y2));
    EXPECT_EQ(h.controller().delete_progress(), nullptr);

    // The pair went, the three are now two, and the groups are renumbered.
    ASSERT_EQ(h.model().rowCount(), 2);
    EXPECT_EQ(h.model().index(0, 0).data().toString(), "🔄 重复组 1 - 2 个文件 - 浪费 3.00 B");
    EXPECT_EQ(h.model().index(1, 0).data().toString(),
              QString(z_title).replace("重复组 3", "重复组 2"));
    EXPECT_EQ(h.app->duplicates().groups().size(), 2u);
    EXPECT_EQ(h.info(), "找到 2 组重复文件 · 浪费 7.00 B");
}

// Whatever is chosen, a group keeps a copy: a whole group chosen by hand
// loses all members but its last, which the box reports as skipped.
TEST(DuplicatesChoice, AWholeGroupChosenByHandKeepsOneCopy) {
    ChoiceHarness h;
    const NativeString p1 = h.tree.file("p1", "pp"), p2 = h.tree.file("p2", "pp"),
                       p3 = h.tree.file("p3", "pp");
    ASSERT_TRUE(h.find());
    const QModelIndex group = h.model().index(0, 0);
    h.click(h.model().index(0, 0, group));
    h.click(h.model().index(2, 0, group), Qt::ShiftModifier);
    const NativeString last = h.model().member_at(h.model().index(2, 0, group))->record->path();
    ASSERT_TRUE(h.delete_chosen());

    EXPECT_EQ(h.dialogs.shown.back().text,
              "已删除 2 个文件，释放 4.00 B\n\n1 个文件已跳过\n" + qpath(last) +
                  ": 组内已没有与它内容相同的其他文件，它可能是最后一份");
    EXPECT_TRUE(exists_as_entry(last));
    EXPECT_EQ(exists_as_entry(p1) + exists_as_entry(p2) + exists_as_entry(p3), 1);
    EXPECT_EQ(h.model().rowCount(), 0);  // one copy is no longer a group
    EXPECT_EQ(h.info(), "未找到重复文件");
}

// The menu on a chosen member keeps the choice and offers to delete it
// whole; on any other member it chooses that one alone.
TEST(DuplicatesChoice, MenuOffersToDeleteTheChoiceOfSeveral) {
    ChoiceHarness h;
    h.tree.file("a1", "aaaa"), h.tree.file("a2", "aaaa"), h.tree.file("a3", "aaaa");
    ASSERT_TRUE(h.find());
    QTest::mouseClick(h.button("keep_first_button"), Qt::LeftButton);
    const QModelIndex group = h.model().index(0, 0);
    h.right_press(h.model().index(2, 0, group));
    ASSERT_TRUE(h.menu().isVisible());
    EXPECT_TRUE(h.action("delete_chosen_action")->isVisible());
    EXPECT_EQ(h.view().chosen_members().size(), 2u);
    // The single-copy entries act on the row the menu was opened on.
    EXPECT_EQ(h.view().selected_member()->record,
              h.model().member_at(h.model().index(2, 0, group))->record);
    h.action("delete_chosen_action")->trigger();
    h.menu().hide();
    EXPECT_EQ(h.dialogs.shown.back().text,
              "确定要删除选中的 2 个文件吗？\n\n将释放 8.00 B\n\n此操作不可撤销！");

    h.right_press(h.model().index(0, 0, group));
    EXPECT_FALSE(h.action("delete_chosen_action")->isVisible());
    EXPECT_EQ(h.view().chosen_members().size(), 1u);
    h.menu().hide();
}

// With several copies chosen, the Delete key deletes the whole choice, after
// the same one question as "✕ 删除选中".
TEST(DuplicatesChoice, TheDeleteKeyDeletesTheWholeChoice) {
    ChoiceHarness h;
    h.tree.file("a1", "aaaa"), h.tree.file("a2", "aaaa"), h.tree.file("a3", "aaaa");
    ASSERT_TRUE(h.find());
    QTest::mouseClick(h.button("keep_first_button"), Qt::LeftButton);
    h.list().setCurrentIndex(h.model().index(1, 0, h.model().index(0, 0)));
    QTest::mouseClick(h.button("keep_first_button"), Qt::LeftButton);  // the choice again
    ASSERT_EQ(h.view().chosen_members().size(), 2u);
    QTest::keyClick(&h.list(), Qt::Key_Delete);  // answered no
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].text,
              "确定要删除选中的 2 个文件吗？\n\n将释放 8.00 B\n\n此操作不可撤销！");
}

// While a new search runs, the summary line no longer tells of the last one.
TEST(DuplicatesChoice, ANewSearchReplacesTheSummaryOfTheLast) {
    ChoiceHarness h;
    h.tree.file("a1", "aaaa"), h.tree.file("a2", "aaaa");
    ASSERT_TRUE(h.find());
    EXPECT_EQ(h.info(), "找到 1 组重复文件 · 浪费 4.00 B");
    QTest::mouseClick(child<QPushButton>(h.window(), "duplicates_button"), Qt::LeftButton);
    EXPECT_EQ(h.info(), "正在查找重复文件，请稍候...");
    ASSERT_TRUE(wait_until([&] { return h.status().startsWith("找到"); }));
    EXPECT_EQ(h.info(), "找到 1 组重复文件 · 浪费 4.00 B");
}

// "停止" in the progress window ends the deletion between files; what was
// deleted is reported and gone from the groups, the rest stays.
TEST(DuplicatesChoice, TheProgressWindowStopsTheDeletion) {
    ChoiceHarness h;
    std::vector<NativeString> small;
    for (int i = 0; i < 6; ++i) {
        small.push_back(h.tree.file("s" + std::to_string(i), "group " + std::to_string(i % 3)));
    }
    // A pair whose check has to read 256 MiB each, after the two were touched.
    const NativeString big1 = h.tree.file("big1"), big2 = h.tree.file("big2");
    for (const NativeString& big : {big1, big2}) {
        std::filesystem::resize_file(big, 256 << 20);  // sparse
    }
    ASSERT_TRUE(h.find());
    set_modified_time(big1, 1'000'000), set_modified_time(big2, 1'000'000);
    QTest::mouseClick(h.button("keep_first_button"), Qt::LeftButton);
    const NativeString big_chosen = h.chosen().contains(big1) ? big1 : big2;

    h.dialogs.answers.push_back(true);
    QTest::mouseClick(h.button("delete_chosen_button"), Qt::LeftButton);
    QProgressDialog* progress = h.controller().delete_progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "删除文件");
    const QString big_name = qpath(big_chosen.substr(big_chosen.rfind(kPathSeparator) + 1));
    ASSERT_TRUE(wait_until([&] { return progress->labelText().endsWith("\n" + big_name); }))
        << progress->labelText().toStdString();
    EXPECT_TRUE(progress->labelText().contains(QRegularExpression("^\\d/4\n")));
    QPushButton* stop = progress->findChild<QPushButton*>();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "停止");
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(wait_until([&] { return h.dialogs.shown.back().title == "完成"; }, 20'000));

    EXPECT_TRUE(exists_as_entry(big_chosen));
    int deleted = 0;
    for (const NativeString& path : small) {
        deleted += exists_as_entry(path) ? 0 : 1;
    }
    EXPECT_EQ(h.dialogs.shown.back().text,
              QStringLiteral("已删除 %1 个文件，释放 %2")
                  .arg(deleted)
                  .arg(size_text(7 * static_cast<std::uint64_t>(deleted))));
    EXPECT_EQ(h.controller().delete_progress(), nullptr);
    EXPECT_EQ(h.model().rowCount(), 4 - deleted);
}

// "停止" in the progress row ends the search at once: its workers let go,
// nothing it found shows, and the tab says it stopped.
TEST(DuplicatesChoice, TheProgressRowStopsTheSearch) {
    ChoiceHarness h;
    for (const char* name : {"big1", "big2", "big3"}) {
        std::filesystem::resize_file(h.tree.file(name), 768 << 20);  // sparse
    }
    h.tree.file("s1", "s"), h.tree.file("s2", "s");
    ASSERT_TRUE(h.scan(qpath(h.tree.root())));
    const long holders = h.app->state().files_data.use_count();
    QTest::mouseClick(child<QPushButton>(h.window(), "duplicates_button"), Qt::LeftButton);
    QPushButton* stop = h.view().stop_button();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "停止");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the workers are reading
    QCoreApplication::processEvents();
    ASSERT_NE(h.view().stop_button(), nullptr);  // the same row, updated
    EXPECT_TRUE(h.app->state().files_data.use_count() > holders);

    QTest::mouseClick(h.view().stop_button(), Qt::LeftButton);
    EXPECT_EQ(h.info(), "已停止查找");
    EXPECT_EQ(h.status(), "已停止查找");
    EXPECT_EQ(h.model().rowCount(), 0);
    EXPECT_EQ(h.view().stop_button(), nullptr);
    const auto stopped_at = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait_until([&] { return h.app->state().files_data.use_count() == holders; }));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(1));
    wait_until([] { return false; }, 300);  // whatever the search posted is dropped
    EXPECT_EQ(h.status(), "已停止查找");
    EXPECT_TRUE(h.app->duplicates().groups().empty());

    for (const char* name : {"big1", "big2", "big3"}) {
        std::filesystem::remove(h.tree.path(name));
    }
    ASSERT_TRUE(h.find());  // and a new search runs as before
    EXPECT_EQ(h.status(), "找到 1 组重复文件，共 1 个重复");
}

}  // namespace
}  // namespace vantorel::testing
