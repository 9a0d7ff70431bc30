// "✓ C盘清理": the assistant's menu, the cleanup wizard with its result
// window, and the drive analysis, run against fixture folders.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <filesystem>

#include "cleanup/view/assistant_menu.h"
#include "cleanup/view/cleanup_result_window.h"
#include "cleanup/view/cleanup_wizard.h"
#include "cleanup/view/disk_analysis_window.h"
#include "cleanup/view/disk_cleanup_assistant.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// The open windows of type `Window` owned by the main window, oldest first.
template <typename Window>
std::vector<Window*> open_windows(AppHarness& harness) {
    std::vector<Window*> found;
    // Only direct children of the main window are searched, and hidden ones are skipped, so a
    // window that was closed drops out of the list even if the object still exists.
    for (Window* window : harness.window().findChildren<Window*>(Qt::FindDirectChildrenOnly)) {
        if (window->isVisible()) {
            found.push_back(window);
        }
    }
    return found;
}

template <typename Window>
Window* wait_for_window(AppHarness& harness) {
    // Waits for exactly one visible window of this type; if two stay open the wait runs out and
    // the caller gets nullptr, which fails its `ASSERT_NE`.
    if (!wait_until([&] { return open_windows<Window>(harness).size() == 1; })) {
        return nullptr;
    }
    return open_windows<Window>(harness).front();
}

// The texts of the labels of `window` named `names`, "(none)" for each
// one it does not have.
QStringList texts_of(const QWidget& window, std::initializer_list<const char*> names) {
    QStringList texts;
    for (const char* name : names) {
        // `maybe_child` throws when the name is not unique, so a label name shared by two labels
        // stops the test instead of picking one.
        const QLabel* label = maybe_child<QLabel>(window, name);
        texts << (label != nullptr ? label->text() : QStringLiteral("(none)"));
    }
    return texts;
}

// The boxes shown so far, each as "kind|title|text".
QStringList boxes(const AppHarness& harness) {
    QStringList shown;
    for (const ShownBox& box : harness.dialogs.shown) {
        shown << box.kind + "|" + box.title + "|" + box.text;
    }
    return shown;
}

// An app whose assistant works on `tree`: TEMP is its "temp" folder and the
// drive is its "drive" folder; TMP and LOCALAPPDATA are unset.
struct FixtureApp {
    // Only the three fields set here differ from a default `CleanupEnvironment`; any other field
    // keeps its default value.
    explicit FixtureApp(const TempTree& tree) {
        environment.temp = tree.path("temp");
        environment.user_profile = tree.path("home");
        environment.drive_root = tree.path("drive");
        // The reader captures `this`, so the fixture must stay at its address while the app may
        // call it. It returns a copy of `environment` and counts each call, which lets a test tell
        // when the assistant reads the environment.
        harness.app->read_cleanup_environment = [this] {
            ++environment_reads;
            return environment;
        };
    }

    // The assistant is created on first use only; creating it also shows a menu, which is closed
    // at once so that later counts of open menus start from none.
    DiskCleanupAssistant& assistant() {
        if (harness.app->cleanup_assistant() == nullptr) {
            harness.app->open_cleanup_assistant();
            open_windows<AssistantMenu>(harness).front()->close();
        }
        return *harness.app->cleanup_assistant();
    }

    CleanupWizard* open_wizard() {
        assistant().show_cleanup_wizard();
        return wait_for_window<CleanupWizard>(harness);
    }

    // Presses start in a new wizard with the default ticks, answers yes and
    // waits for the result window.
    CleanupResultWindow* run_cleanup() {
        CleanupWizard* wizard = open_wizard();
        // One queued `true` answers the confirmation box with yes; with no answers queued the box
        // is answered no.
        harness.dialogs.answers = {true};
        QTest::mouseClick(child<QPushButton>(*wizard, "start_button"), Qt::LeftButton);
        return wait_for_window<CleanupResultWindow>(harness);
    }

    DiskAnalysisWindow* analyze() {
        assistant().analyze_disk();
        return wait_for_window<DiskAnalysisWindow>(harness);
    }

    // The harness is declared before `environment`, so it is built first and the constructor body
    // can install the reader on a running app.
    AppHarness harness;
    CleanupEnvironment environment;
    int environment_reads = 0;
};

TEST(CleanupAssistant, TwoPressesShareOneAssistantAndOpenTwoMenus) {
    TempTree tree;
    FixtureApp app(tree);
    EXPECT_EQ(app.harness.app->cleanup_assistant(), nullptr);
    // The first press creates the assistant and reads the environment once.
    QTest::mouseClick(child<QPushButton>(app.harness.window(), "cleanup_button"), Qt::LeftButton);
    DiskCleanupAssistant* first = app.harness.app->cleanup_assistant();
    ASSERT_NE(first, nullptr);
    // The reader returns whatever `environment` holds when it is called, so changing it now shows
    // whether the second press reads again; `environment_reads` staying at 1 proves it does not.
    app.environment.temp = tree.path("elsewhere");  // read once: changes nothing now
    QTest::mouseClick(child<QPushButton>(app.harness.window(), "cleanup_button"), Qt::LeftButton);
    EXPECT_EQ(app.harness.app->cleanup_assistant(), first);
    EXPECT_EQ(app.environment_reads, 1);

    // Each press opens its own menu on the one shared assistant, so two distinct, non-modal
    // top-level menus are visible.
    const std::vector<AssistantMenu*> menus = open_windows<AssistantMenu>(app.harness);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_NE(menus[0], menus[1]);
    for (AssistantMenu* menu : menus) {
        EXPECT_EQ(menu->windowTitle(), "C盘清理助手");
        EXPECT_EQ(menu->size(), QSize(500, 400));
        EXPECT_TRUE(menu->isWindow());
        EXPECT_FALSE(menu->isModal());
        EXPECT_EQ(child<QPushButton>(*menu, "analyze_button")->text(),
                  "📊 一键体检\n分析C盘占用情况");
        EXPECT_EQ(child<QPushButton>(*menu, "clean_button")->text(),
                  "🧹 智能清理\n安全清理系统垃圾");
    }
    // Cancelling one menu closes just that one and keeps the assistant alive for the other.
    QTest::mouseClick(child<QPushButton>(*menus[0], "cancel_button"), Qt::LeftButton);
    EXPECT_EQ(open_windows<AssistantMenu>(app.harness).size(), 1u);
    EXPECT_EQ(app.harness.app->cleanup_assistant(), first);
}

TEST(CleanupAssistant, MenuButtonsCloseTheMenuAndOpenTheWizardOrTheAnalysis) {
    TempTree tree;
    FixtureApp app(tree);
    QTest::mouseClick(child<QPushButton>(app.harness.window(), "cleanup_button"), Qt::LeftButton);
    QTest::mouseClick(
        child<QPushButton>(*open_windows<AssistantMenu>(app.harness).front(), "clean_button"),
        Qt::LeftButton);
    // The menu's buttons close it before opening the next window, so no menu stays visible.
    EXPECT_TRUE(open_windows<AssistantMenu>(app.harness).empty());
    EXPECT_EQ(open_windows<CleanupWizard>(app.harness).size(), 1u);

    QTest::mouseClick(child<QPushButton>(app.harness.window(), "cleanup_button"), Qt::LeftButton);
    QTest::mouseClick(
        child<QPushButton>(*open_windows<AssistantMenu>(app.harness).front(), "analyze_button"),
        Qt::LeftButton);
    EXPECT_TRUE(open_windows<AssistantMenu>(app.harness).empty());
    // The status is set as soon as the button is pressed; the analysis window and the "done"
    // status come later, after the wait.
    EXPECT_EQ(app.harness.status(), "正在分析C盘占用情况...");
    ASSERT_NE(wait_for_window<DiskAnalysisWindow>(app.harness), nullptr);
    EXPECT_EQ(app.harness.status(), "C盘分析完成");
}

// A new wizard of an app on fixture folders.
class CleanupWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        wizard = app.open_wizard();
        // A fatal failure in `SetUp` makes gtest skip the test body, so `wizard` is never null
        // there.
        ASSERT_NE(wizard, nullptr);
    }

    // `tree` must be declared before `app`, since members are built in declaration order and
    // `app{tree}` reads its paths.
    TempTree tree;
    FixtureApp app{tree};
    CleanupWizard* wizard = nullptr;
};

TEST_F(CleanupWizardTest, TicksEveryCategoryButOldWindowsAndConfirmsThemInOrder) {
    EXPECT_EQ(wizard->windowTitle(), "C盘清理向导");
    // 900 by 700, a little taller if the fonts need it for the sixth card.
    EXPECT_EQ(wizard->width(), 900);
    EXPECT_GE(wizard->height(), 700);
    const QScrollArea* cards = child<QScrollArea>(*wizard, "scroll_area");
    // A maximum of 0 means the scroll bar cannot move: all six cards fit without scrolling.
    EXPECT_EQ(cards->verticalScrollBar()->maximum(), 0);
    QStringList ticked;
    QStringList unticked;
    // The categories are read in `findChildren` order, which here is the order the wizard lists
    // them in; the expected lists check that order as well as the ticks.
    for (const QCheckBox* box : wizard->findChildren<QCheckBox*>("category_tick")) {
        (box->isChecked() ? ticked : unticked) << box->text();
    }
    EXPECT_EQ(ticked,
              QStringList({"临时文件", "回收站", "浏览器缓存", "Windows更新缓存", "日志文件"}));
    EXPECT_EQ(unticked, QStringList({"旧版Windows"}));
    const QList<QLabel*> labels = cards->widget()->findChildren<QLabel*>();
    const auto shown = [&](const QString& text) {
        // Counts the card labels whose text equals `text`, using `QLabel::text` as the projection.
        return std::ranges::count(labels, text, &QLabel::text);
    };
    EXPECT_EQ(shown("[低风险]"), 5);
    EXPECT_EQ(shown("[中风险]"), 1);
    EXPECT_EQ(shown("系统日志文件（保留最近30天）"), 1);

    QTest::mouseClick(child<QPushButton>(*wizard, "start_button"), Qt::LeftButton);  // answered no
    EXPECT_EQ(boxes(app.harness),
              QStringList({"question|确认清理|"
                           "确定要清理以下项目吗？\n\n"
                           "• 临时文件\n• 回收站\n• 浏览器缓存\n• Windows更新缓存\n• 日志文件"
                           "\n\n⚠️ 此操作不可撤销！"}));
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(app.harness.status(), "就绪 | Vantorel v2.1");
}

TEST_F(CleanupWizardTest, NothingTickedWarnsAndKeepsTheWindow) {
    // With every category unticked, start gives a warning box instead of a confirmation, and no
    // run begins.
    for (QCheckBox* box : wizard->findChildren<QCheckBox*>("category_tick")) {
        box->setChecked(false);
    }
    QTest::mouseClick(child<QPushButton>(*wizard, "start_button"), Qt::LeftButton);
    EXPECT_EQ(boxes(app.harness), QStringList({"warning|提示|请至少选择一项要清理的内容！"}));
    EXPECT_TRUE(wizard->isVisible());
}

TEST(CleanupResult, ShowsFreedSpaceAndCountOfARun) {
    TempTree tree;
    // 10 + 20 + 5 bytes gives the 35.00 B shown below; the file in the subfolder `c` counts too.
    tree.sized_file("temp/a.tmp", 10);
    tree.sized_file("temp/b.tmp", 20);
    tree.sized_file("temp/c/d.tmp", 5);
    FixtureApp app(tree);
    QSignalSpy statuses(&app.harness.window(), &MainWindow::status_changed);
    CleanupResultWindow* result = app.run_cleanup();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(open_windows<CleanupWizard>(app.harness).empty());
    EXPECT_EQ(result->windowTitle(), "清理完成");
    EXPECT_EQ(result->size(), QSize(600, 400));
    // A run with no failures and some folders present has no failure or note label at all, so
    // `texts_of` reports "(none)" for both.
    EXPECT_EQ(texts_of(*result, {"freed_label", "count_label", "failure_label", "note_label"}),
              QStringList({"释放空间: 35.00 B", "清理文件: 3 个", "(none)", "(none)"}));
    // Exactly two status changes: one when the run starts and one with the freed space when it
    // ends.
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[0].at(0).toString(), "正在清理...");
    EXPECT_EQ(statuses[1].at(0).toString(), "清理完成 | 释放空间: 35.00 B");
    // The folder ends up empty, so the subfolder `c` is removed as well as the files.
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("temp")));
    QTest::mouseClick(child<QPushButton>(*result, "done_button"), Qt::LeftButton);
    EXPECT_TRUE(open_windows<CleanupResultWindow>(app.harness).empty());
}

// The run goes behind a progress window whose "停止" stops it between two
// entries: what went is reported, the rest stays.
TEST(CleanupResult, RunsBehindAProgressWindowThatStopsIt) {
    TempTree tree;
    // Many empty files make the run long enough to stop partway; since they hold no bytes, only
    // the file count shows progress.
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) {
        tree.file("temp/f" + std::to_string(i), "");
    }
    FixtureApp app(tree);
    CleanupWizard* wizard = app.open_wizard();
    app.harness.dialogs.answers = {true};
    QTest::mouseClick(child<QPushButton>(*wizard, "start_button"), Qt::LeftButton);
    QProgressDialog* progress = app.assistant().cleanup_progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "C盘清理");
    // The stop is sent right after start, while the run is still going behind the window.
    emit progress->canceled();  // as its "停止" does
    CleanupResultWindow* result = wait_for_window<CleanupResultWindow>(app.harness);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(app.assistant().cleanup_progress(), nullptr);
    const auto left = std::distance(std::filesystem::directory_iterator(tree.path("temp")),
                                    std::filesystem::directory_iterator());
    EXPECT_GT(left, 0) << "the stop came after the run";
    // The count reports exactly the files that went: all of them minus those still in the folder.
    EXPECT_EQ(child<QLabel>(*result, "count_label")->text(),
              QStringLiteral("清理文件: %1 个").arg(kFiles - left));
}

// Nothing to clean because none of the folders is there: the window says
// so, rather than let "0.00 B" pass for a clean drive.
TEST(CleanupResult, SaysWhenNoneOfTheFoldersExists) {
    TempTree tree;  // no "temp" folder, and the drive's folders are missing
    FixtureApp app(tree);
    CleanupResultWindow* result = app.run_cleanup();
    ASSERT_NE(result, nullptr);
    // With nothing to clean the freed space is still shown, and the note label is added to explain
    // why it is zero.
    EXPECT_EQ(child<QLabel>(*result, "freed_label")->text(), "释放空间: 0.00 B");
    const QLabel* note = maybe_child<QLabel>(*result, "note_label");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "所选项目的文件夹在此系统上都不存在，没有可清理的内容");
}

#ifndef _WIN32  // links: Windows needs privileges for them, and Wine makes none
TEST(CleanupResult, ARefusedEntryAddsTheFailureLine) {
    TempTree tree;
    tree.file("outside/keep.txt", "keep");
    // A link inside "temp" points to a folder outside it; the run refuses that entry rather than
    // follow it, and the check below confirms the target survives.
    tree.symlink(tree.path("outside"), "temp/link");
    FixtureApp app(tree);
    CleanupResultWindow* result = app.run_cleanup();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(texts_of(*result, {"freed_label", "count_label", "failure_label"}),
              QStringList({"释放空间: 0.00 B", "清理文件: 0 个",
                           "⚠️ 1 个文件清理失败（为安全起见未清理）"}));
    EXPECT_TRUE(std::filesystem::exists(tree.path("outside/keep.txt")));
}
#endif

struct AnalysisCase {
    const char* name;
    // A size of 0 creates the folder with nothing in it.
    std::vector<std::pair<const char*, std::size_t>> folders;  // main folder, bytes in it
    QStringList rows;                                          // "name|size|share"
};

class DriveAnalysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(DriveAnalysis, ListsTheMainFoldersLargestFirst) {
    TempTree tree;
    for (const auto& [folder, bytes] : GetParam().folders) {
        tree.folder(std::string("drive/") + folder);
        if (bytes > 0) {
            tree.sized_file(std::string("drive/") + folder + "/data.bin", bytes);
        }
    }
    FixtureApp app(tree);
    DiskAnalysisWindow* window = app.analyze();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "C盘占用分析");
    EXPECT_EQ(window->size(), QSize(800, 600));
    QStringList rows;
    // Rows are read in the window's order, each as name, size and share joined by "|", to match
    // `rows`.
    for (const QFrame* row : window->findChildren<QFrame*>("folder_row")) {
        rows << texts_of(*row, {"folder_name", "folder_size", "folder_share"}).join("|");
    }
    EXPECT_EQ(rows, GetParam().rows);
    const QLabel* drive = maybe_child<QLabel>(*window, "drive_label");
    // The drive card appears only when the fixture folder's volume can be queried, so its absence
    // here is a failure, not a skip.
    ASSERT_NE(drive, nullptr);  // the fixture's volume can be queried
    EXPECT_TRUE(drive->text().startsWith("总容量: "));
}

// Case one totals 500 B: 300 is 60.0% and each 100 is 20.0%. Windows and Users tie, and their
// expected order is Windows first. Case two totals 0 B, where every share shows 0.0% instead of
// dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Shares, DriveAnalysis,
    ::testing::Values(
        AnalysisCase{"EqualSizesKeepMainFolderOrder",
                     {{"Users", 100}, {"Windows", 100}, {"ProgramData", 300}, {"Temp", 0}},
                     {"📁 ProgramData|300.00 B|60.0%", "📁 Windows|100.00 B|20.0%",
                      "📁 Users|100.00 B|20.0%", "📁 Temp|0.00 B|0.0%"}},
        AnalysisCase{"AllZeroShowsNoShare",
                     {{"Windows", 0}, {"Program Files", 0}},
                     {"📁 Windows|0.00 B|0.0%", "📁 Program Files|0.00 B|0.0%"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveAnalysis, AMissingDriveHasNoCardAndNoRows) {
    TempTree tree;  // no "drive" folder
    FixtureApp app(tree);
    DiskAnalysisWindow* window = app.analyze();
    ASSERT_NE(window, nullptr);
    // With no drive folder the window shows neither the drive card nor any folder rows, only the
    // note.
    EXPECT_EQ(maybe_child<QLabel>(*window, "drive_label"), nullptr);
    EXPECT_TRUE(window->findChildren<QFrame*>("folder_row").isEmpty());
    const QLabel* note = maybe_child<QLabel>(*window, "note_label");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "这些主要文件夹在此系统上都不存在，无法分析占用情况");
}

TEST(DriveAnalysis, TheWizardButtonClosesTheWindowAndOpensTheWizard) {
    TempTree tree;
    FixtureApp app(tree);
    DiskAnalysisWindow* window = app.analyze();
    ASSERT_NE(window, nullptr);
    // The wizard button closes the analysis window and opens one wizard in its place.
    QTest::mouseClick(child<QPushButton>(*window, "wizard_button"), Qt::LeftButton);
    EXPECT_TRUE(open_windows<DiskAnalysisWindow>(app.harness).empty());
    EXPECT_EQ(open_windows<CleanupWizard>(app.harness).size(), 1u);
}

}  // namespace
}  // namespace vantorel::testing
