// The batch buttons of the all-files tab and "⤓ 导出".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeView>
#include <filesystem>
#include <set>

#include "batch/view/batch_controller.h"
#include "batch/view/rename_dialog.h"
#include "catalogue/view/files_view.h"
#include "report/view/export_controller.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// Each test starts with a.txt, b.txt and c.txt of 1, 2 and 3 bytes, already scanned. harness is
// declared after tree, so the application is destroyed before the folder is removed.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.file("a.txt", "a");
        tree.file("b.txt", "bb");
        tree.file("c.txt", "ccc");
        ASSERT_TRUE(harness.scan(qpath(tree.root())));
    }

    FilesView& files() { return harness.app->files_view(); }
    QTreeView* files_list() { return child<QTreeView>(harness.window(), "files_tree"); }
    // A button of the all-files tab.
    QPushButton* button(const char* name) { return child<QPushButton>(harness.window(), name); }
    BatchController& batch() { return harness.app->batch(); }
    // Row of the file named `name` in the all-files model, or -1 when it is not listed.
    int row_named(const QString& name) {
        for (int row = 0; row < files().model().rowCount(); ++row) {
            if (files().model().index(row, FilesModel::kName).data().toString() == name)
                return row;
        }
        return -1;
    }
    // Replaces the selection with the whole rows of the named files, in the order given.
    void select(std::initializer_list<const char*> names) {
        auto* selection = files_list()->selectionModel();
        selection->clear();
        for (const char* name : names) {
            selection->select(files().model().index(row_named(qs(name)), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The newest box the scripted dialogs recorded; the list must not be empty.
    const ShownBox& last_box() { return harness.dialogs.shown.back(); }
    // The rename windows open now, oldest first.
    std::vector<RenameDialog*> rename_windows() {
        std::vector<RenameDialog*> open;
        for (RenameDialog* window : harness.window().findChildren<RenameDialog*>()) {
            if (window->isVisible()) {
                open.push_back(window);
            }
        }
        return open;
    }
    RenameDialog* open_rename_window(std::initializer_list<const char*> names) {
        select(names);
        QTest::mouseClick(button("rename_button"), Qt::LeftButton);
        // The last visible rename window found after the click, or null when none is open.
        return rename_windows().empty() ? nullptr : rename_windows().back();
    }
    // Waits for the box that ends a batch.
    bool batch_done() {
        // Emptiness is checked first because last_box needs a recorded box; waiting on the title
        // lets the posted work of a batch finish.
        return wait_until(
            [&] { return !harness.dialogs.shown.empty() && last_box().title == "完成"; });
    }

    TempTree tree;
    AppHarness harness;
};

// Calls the controller directly instead of clicking; each of the three checks records one warning
// box, in call order.
TEST_F(BatchTest, EachButtonWithoutSelectionWarns) {
    files_list()->clearSelection();
    batch().batch_rename();
    batch().batch_copy();
    batch().batch_delete();
    ASSERT_EQ(harness.dialogs.shown.size(), 3u);
    EXPECT_EQ(harness.dialogs.shown[0].text, "请先选择要重命名的文件！");
    EXPECT_EQ(harness.dialogs.shown[1].text, "请先选择要复制的文件！");
    EXPECT_EQ(harness.dialogs.shown[2].text, "请先选择要删除的文件！");
    EXPECT_EQ(harness.dialogs.shown[2].title, "提示");
}

TEST_F(BatchTest, DeleteRemovesTheSelectedFilesRowsAndRecords) {
    select({"c.txt", "a.txt"});
    // The queued answer confirms the question box, which is shown[0]; the final box comes only
    // after the batch ends.
    harness.dialogs.answers = {true};
    QTest::mouseClick(button("delete_button"), Qt::LeftButton);
    EXPECT_EQ(harness.dialogs.shown[0].text, "确定要删除 2 个文件吗？\n\n此操作不可撤销！");
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(last_box().text, "成功删除 2 个文件");
    EXPECT_FALSE(std::filesystem::exists(tree.path("a.txt")));
    EXPECT_FALSE(std::filesystem::exists(tree.path("c.txt")));
    // Three rows become one, and the scan state loses the same two records as the list.
    EXPECT_EQ(files().model().rowCount(), 1);
    EXPECT_EQ(harness.app->state().files_data->size(), 1u);
}

TEST_F(BatchTest, RenameAppliesTheRuleInDisplayOrderAndRescans) {
    // Numbered in the order the list shows them, whatever the order chosen.
    const bool a_first = row_named("a.txt") < row_named("b.txt");
    const std::string first = a_first ? "a" : "b", second = a_first ? "b" : "a";
    RenameDialog* dialog = open_rename_window({"b.txt", "a.txt"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "批量重命名");
    child<QLineEdit>(*dialog, "prefix_entry")->setText("x_");
    child<QCheckBox>(*dialog, "numbering_box")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(*dialog, "confirm_button"), Qt::LeftButton);
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(last_box().text, "成功重命名 2 个文件");
    // A successful rename closes its window.
    EXPECT_TRUE(rename_windows().empty());
    EXPECT_TRUE(std::filesystem::exists(tree.path("x_001_" + first + ".txt")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("x_002_" + second + ".txt")));
    // The rename is followed by a rescan, so the new name appears in the list only after more
    // posted work.
    EXPECT_TRUE(wait_until([&] { return row_named(qs("x_001_" + first + ".txt")) >= 0; }));
}

// A rule that changes no name, or cannot make names, renames nothing and
// says so; the window stays for the rule to be corrected.
TEST_F(BatchTest, ARuleThatRenamesNothingSaysSoAndKeepsTheWindow) {
    RenameDialog* dialog = open_rename_window({"a.txt"});
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(child<QPushButton>(*dialog, "confirm_button"), Qt::LeftButton);
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(last_box().kind + "|" + last_box().text, "info|没有需要重命名的文件");
    // A prefix with a path part cannot make names, so the second click ends in an error box
    // instead of the info box.
    child<QLineEdit>(*dialog, "prefix_entry")->setText("../");
    QTest::mouseClick(child<QPushButton>(*dialog, "confirm_button"), Qt::LeftButton);
    ASSERT_EQ(harness.dialogs.shown.size(), 2u);
    EXPECT_EQ(last_box().kind, "error");
    EXPECT_TRUE(last_box().text.startsWith("重命名失败: "));
    // Both failures leave the one window open and a.txt unrenamed.
    EXPECT_EQ(rename_windows(), std::vector<RenameDialog*>{dialog});
    EXPECT_TRUE(std::filesystem::exists(tree.path("a.txt")));
}

// Each window renames the files it was opened for, by its own rule.
TEST_F(BatchTest, TwoRenameWindowsEachRenameTheirOwnFiles) {
    RenameDialog* first = open_rename_window({"a.txt"});
    RenameDialog* second = open_rename_window({"b.txt"});
    // Opening a second window keeps the first one open.
    ASSERT_NE(first, second);
    ASSERT_EQ(rename_windows().size(), 2u);
    child<QLineEdit>(*first, "prefix_entry")->setText("one_");
    child<QLineEdit>(*second, "prefix_entry")->setText("two_");

    QTest::mouseClick(child<QPushButton>(*first, "confirm_button"), Qt::LeftButton);
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(last_box().text, "成功重命名 1 个文件");
    EXPECT_TRUE(std::filesystem::exists(tree.path("one_a.txt")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("b.txt")));
    EXPECT_EQ(rename_windows(), std::vector<RenameDialog*>{second});
    // Waits for the rescan that the first rename started, so that it has ended before the second
    // rename begins.
    ASSERT_TRUE(wait_until([&] { return harness.status().startsWith("扫描完成"); }));

    // Without clearing, batch_done would see the first rename's box and return at once.
    harness.dialogs.shown.clear();
    QTest::mouseClick(child<QPushButton>(*second, "confirm_button"), Qt::LeftButton);
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(last_box().text, "成功重命名 1 个文件");
    EXPECT_TRUE(std::filesystem::exists(tree.path("two_b.txt")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("one_a.txt")));
    EXPECT_TRUE(rename_windows().empty());
}

TEST_F(BatchTest, CopyRunsOnAWorkerAndReportsTheCount) {
    // A second tree serves as the destination and is removed when the test ends.
    TempTree into;
    select({"a.txt", "b.txt"});
    // The scripted folder chooser returns this path; its own box is shown[0], with the chooser's
    // caption as its title.
    harness.dialogs.chosen_paths = {qpath(into.root())};
    QTest::mouseClick(button("copy_button"), Qt::LeftButton);
    EXPECT_EQ(harness.dialogs.shown[0].title, "选择目标文件夹");
    ASSERT_TRUE(wait_until([&] { return last_box().title == "完成"; }));
    EXPECT_EQ(last_box().text, "成功复制 2 个文件到 " + qpath(into.root()));
    EXPECT_EQ(read_whole_file(into.path("b.txt")), "bb");

    // Into the files' own folder, replacing: each is the same file, the
    // first fails.
    harness.dialogs.chosen_paths = {qpath(tree.root())};
    // Choice 0 is the first button of the name-clash question, replace (see the button list in the
    // next test). Copying a file onto itself fails, so no file is copied and the failure box comes
    // just before the summary.
    harness.dialogs.choices = {0};
    batch().batch_copy();
    ASSERT_TRUE(wait_until([&] { return last_box().text.startsWith("成功复制 0 个文件"); }));
    EXPECT_TRUE(
        harness.dialogs.shown[harness.dialogs.shown.size() - 2].text.startsWith("复制失败: "));
    // a.txt keeps its one byte.
    EXPECT_EQ(read_whole_file(tree.path("a.txt")), "a");
}

// Names the destination has already: the user chooses, and skipping is
// the default.
TEST_F(BatchTest, CopyAsksBeforeReusingNamesAndSkipsByDefault) {
    TempTree into;
    into.file("a.txt", "theirs");
    const QString question =
        "目标文件夹中已有 1 个同名文件。\n\n替换：用复制的文件替换它们\n跳过：保留这些文件，"
        "只复制其余文件\n取消：不复制任何文件";
    select({"a.txt", "b.txt"});

    harness.dialogs.chosen_paths = {qpath(into.root())};
    // Choice 2 is cancel: the question is the last box, no progress window exists and nothing is
    // copied.
    harness.dialogs.choices = {2};
    batch().batch_copy();
    EXPECT_EQ(last_box().kind, "choice");
    EXPECT_EQ(last_box().title, "文件已存在");
    EXPECT_EQ(last_box().text, question);
    EXPECT_EQ(last_box().buttons, QStringList({"替换", "跳过", "取消"}));
    EXPECT_EQ(batch().progress(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(into.path("b.txt")));

    // No choice is queued this time, so the question takes its default, skip: b.txt is copied and
    // a.txt keeps the destination's content.
    harness.dialogs.chosen_paths = {qpath(into.root())};
    batch().batch_copy();
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(last_box().text,
              "成功复制 1 个文件到 " + qpath(into.root()) + "\n\n1 个同名文件已跳过\na.txt");
    EXPECT_EQ(read_whole_file(into.path("a.txt")), "theirs");
    EXPECT_EQ(read_whole_file(into.path("b.txt")), "bb");

    harness.dialogs.chosen_paths = {qpath(into.root())};
    // Replace: both files are copied, a.txt is overwritten, and the folder holds exactly two
    // entries.
    harness.dialogs.choices = {0};
    batch().batch_copy();
    ASSERT_TRUE(wait_until([&] { return last_box().text.startsWith("成功复制 2 个文件"); }));
    EXPECT_EQ(read_whole_file(into.path("a.txt")), "a");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(into.root()), {}), 2);
}

// Two chosen files with one name: the later is numbered, and the box says
// which.
TEST_F(BatchTest, CopyNumbersTheSecondOfTwoFilesWithOneName) {
    // sub/b.txt shares its name with b.txt; after the rescan the list holds four files.
    tree.file("sub/b.txt", "sub b");
    ASSERT_TRUE(harness.scan(qpath(tree.root())));
    TempTree into;
    files_list()->selectAll();
    harness.dialogs.chosen_paths = {qpath(into.root())};
    // Cleared so that the count below includes only this copy's boxes.
    harness.dialogs.shown.clear();
    batch().batch_copy();
    ASSERT_TRUE(batch_done());
    EXPECT_EQ(harness.dialogs.shown.size(), 2u);  // the chooser and the end: no question
    EXPECT_TRUE(last_box().text.startsWith("成功复制 4 个文件到 " + qpath(into.root()) +
                                           "\n\n1 个文件因重名以新名称保存\n"))
        << last_box().text.toStdString();
    EXPECT_TRUE(last_box().text.endsWith(" → b (2).txt"));
    // A set, because either b.txt may be the one that kept its name; only the two contents are
    // compared.
    const std::set<std::string> copies = {read_whole_file(into.path("b.txt")),
                                          read_whole_file(into.path("b (2).txt"))};
    EXPECT_EQ(copies, (std::set<std::string>{"bb", "sub b"}));
}

TEST_F(BatchTest, ExportWritesCsvOrJsonByTheExactSuffix) {
    TempTree out;
    // Only a lower-case .json suffix gives JSON: REPORT.JSON gets the other format, which is
    // checked by its leading bytes.
    for (const char* name : {"r.csv", "REPORT.JSON", "r.json"}) {
        harness.dialogs.chosen_paths = {qpath(out.path(name))};
        harness.app->exporter().export_report();
        EXPECT_EQ(last_box().text, "报告已导出到: " + qpath(out.path(name)));
    }
    // The first box is the save chooser of the first export; the scripted dialogs record its
    // filters as the title and the default suffix as the text.
    const auto saves = harness.dialogs.shown.front();
    EXPECT_EQ(saves.title, "CSV 文件 (*.csv);;JSON 文件 (*.json);;所有文件 (*.*)");
    EXPECT_EQ(saves.text, "csv");
    EXPECT_EQ(read_whole_file(out.path("REPORT.JSON")).rfind("\xEF\xBB\xBF", 0), 0u);
    // Lines end as the system's text files do.
    const std::string json = read_whole_file(out.path("r.json"));
    // kTextLineEnd is the system's line ending, so the expected text is built with it rather than
    // with a fixed \n.
    const std::string nl(kTextLineEnd);
    EXPECT_EQ(json.rfind("{" + nl + "  \"scan_time\": ", 0), 0u);
    // Three files were scanned in SetUp; the last three counts are all zero in this tree.
    EXPECT_NE(json.find("\"total_files\": 3,"), std::string::npos);
    EXPECT_NE(json.find("\"duplicates\": 0," + nl + "  \"large_files\": 0," + nl +
                        "  \"empty_folders\": 0" + nl + "}"),
              std::string::npos);
}

// No scan has run, so the exporter has nothing to write and shows only one warning, with no save
// chooser.
TEST(ExportWithoutCatalogue, WarnsAndWritesNothing) {
    AppHarness harness;
    harness.app->exporter().export_report();
    ASSERT_EQ(harness.dialogs.shown.size(), 1u);
    EXPECT_EQ(harness.dialogs.shown[0].text, "没有可导出的数据！");
}

}  // namespace
}  // namespace vantorel::testing
