// The main window from the keyboard: Enter in the entries, the tab order and
// the focus mark of the flat buttons, and the default answer of a delete's
// confirmation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <optional>

#include "catalogue/view/files_view.h"
#include "duplicates/view/duplicates_controller.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "tests/ui/secondary_windows.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

// The window shown and active, so that focus and Tab behave as for a user.
struct ActiveWindow : AppHarness {
    // Focus only reaches a window that is active, and QApplication::focusWidget() is null while
    // none is, so the window is shown, activated and waited for before any test sends keys.
    ActiveWindow() {
        window().show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
};

// Return in the folder entry starts a scan, and Enter in the threshold entry runs the large-file
// search and switches to its tab; the scan of big.bin (3000 bytes) and small.txt (1 byte) gives
// two rows.
TEST(Keyboard, EnterInTheFolderEntryScansAndInTheThresholdEntrySearches) {
    TempTree tree;
    tree.sized_file("big.bin", 3000);
    tree.file("small.txt", "x");
    ActiveWindow harness;
    QLineEdit* path_entry = child<QLineEdit>(harness.window(), "path_entry");
    path_entry->setText(qpath(tree.root()));
    QTest::keyClick(path_entry, Qt::Key_Return);
    // The scan finishes asynchronously, so the test polls the status until it starts with "扫描完成";
    // the assertion stops the test rather than searching an unfinished scan.
    ASSERT_TRUE(wait_until([&] { return harness.status().startsWith("扫描完成"); }));
    EXPECT_EQ(harness.app->files_view().model().rowCount(), 2);

    auto* threshold = harness.window().findChild<QLineEdit*>("threshold_var");
    threshold->setText("0.001");                // 1048.576 bytes: only big.bin
    QTest::keyClick(threshold, Qt::Key_Enter);  // the keypad's Enter
    // The search itself switches the notebook to the large-file tab; nothing in the test selects
    // it.
    EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabLargeFiles);
    auto* list = harness.window().findChild<QTreeView*>("large_files_tree");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "big.bin");
}

TEST(Keyboard, TabFollowsTheScreenFromTopToBottom) {
    ActiveWindow harness;
    MainWindow& window = harness.window();
    const auto named = [&](const char* name) { return child<QWidget>(window, name); };
    // The expected stops in screen order, top to bottom; path_entry appears last because the chain
    // wraps back to where the walk began.
    const std::vector<QWidget*> expected = {
        named("browse_button"),
        named("scan_button"),
        named("duplicates_button"),
        named("large_files_button"),
        named("empty_folders_button"),
        named("cleanup_button"),
        child<QTabWidget>(window, "notebook")->tabBar(),
        named("search_entry"),
        named("rename_button"),
        named("copy_button"),
        named("delete_button"),
        named("files_tree"),
        named("export_button"),
        named("path_entry"),  // and round again
    };
    // Starting in path_entry, the first Tab should land on browse_button, and the 14 presses
    // should come back to path_entry.
    named("path_entry")->setFocus();
    std::vector<QWidget*> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whatever widget holds focus now, as a real key press would; sending it
        // to the window would skip the focus widget's own handling.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    // Comparing whole vectors shows the full order that was reached when the test fails.
    EXPECT_EQ(reached, expected);
}

// Each flat button is grabbed before and after it takes keyboard focus, to check that a ring is
// drawn without the button changing size.
TEST(Keyboard, AFocusedFlatButtonIsRingedAndKeepsItsSize) {
    ActiveWindow harness;
    MainWindow& window = harness.window();
    const auto named = [&](const char* name) { return child<QPushButton>(window, name); };
    for (QPushButton* button :
         {named("browse_button"), named("scan_button"), named("cleanup_button"),
          named("export_button"), named("rename_button"), named("delete_button")}) {
        SCOPED_TRACE(button->text().toStdString());
        const QSize size = button->size();
        const QImage plain = button->grab().toImage();
        // TabFocusReason makes the change count as one made from the keyboard, as a Tab press
        // would.
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage ringed = button->grab().toImage();
        // A ring that grew the button would shift its neighbours in the layout each time focus
        // moved.
        EXPECT_EQ(button->size(), size);
        // The left edge, half-way down, takes the text colour.
        const QPoint edge(0, plain.height() / 2);
        // The pixel must change on focus and must match the palette's ButtonText colour; on
        // failure, the colour actually drawn is printed.
        EXPECT_NE(plain.pixelColor(edge), ringed.pixelColor(edge));
        EXPECT_EQ(ringed.pixelColor(edge), button->palette().color(QPalette::ButtonText))
            << ringed.pixelColor(edge).name().toStdString();
    }
}

// Clicking a button must not move focus off the entry being typed in; the click's warning is
// irrelevant here.
TEST(Keyboard, AClickLeavesTheFocusWhereItWas) {
    ActiveWindow harness;
    QLineEdit* path_entry = child<QLineEdit>(harness.window(), "path_entry");
    path_entry->setFocus();
    QTest::mouseClick(child<QPushButton>(harness.window(), "large_files_button"),
                      Qt::LeftButton);  // warns: no scan
    EXPECT_EQ(QApplication::focusWidget(), path_entry);
}

// On every tab Tab goes round the whole window, through "⤓ 导出" back to the
// folder entry: no text area keeps it, and the "停止" of a running search
// comes right after its list.
TEST(Keyboard, TabGoesRoundTheWindowFromEveryTab) {
    ActiveWindow harness;
    MainWindow& window = harness.window();
    QTabWidget* notebook = child<QTabWidget>(window, "notebook");
    QLineEdit* path_entry = child<QLineEdit>(window, "path_entry");
    for (int tab = 0; tab < notebook->count(); ++tab) {
        SCOPED_TRACE(tab);
        notebook->setCurrentIndex(tab);
        if (tab == kTabDuplicates) {
            harness.app->duplicates().view().update_progress_tree("正在扫描中，请稍候...");
        }
        path_entry->setFocus();
        std::vector<QWidget*> reached;
        // At most 40 presses, and the loop also stops if focus is lost, so a chain that never
        // returns to path_entry fails instead of hanging.
        for (int i = 0; i < 40 && QApplication::focusWidget() != nullptr; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
            if (reached.back() == path_entry) {
                break;
            }
        }
        // At least two stops are needed so that reached.size() - 2 indexes a real element.
        ASSERT_GE(reached.size(), 2u);
        EXPECT_EQ(reached.back(), path_entry);
        // The stop just before wrapping back must be the export button, on every tab.
        EXPECT_EQ(reached[reached.size() - 2], child<QPushButton>(window, "export_button"));
        if (tab == kTabDuplicates) {
            DuplicatesView& view = harness.app->duplicates().view();
            const auto list =
                std::ranges::find(reached, child<QTreeView>(window, "duplicates_tree"));
            // list + 1 is valid because the walk ends at path_entry, which is never the duplicates
            // tree.
            ASSERT_NE(list, reached.end());
            EXPECT_EQ(*(list + 1), view.stop_button());
        }
    }
}

// The tab bar is a Tab stop: the focus must show on it.
TEST(Keyboard, TheTabBarShowsTheFocus) {
    ActiveWindow harness;
    QTabBar* bar = child<QTabWidget>(harness.window(), "notebook")->tabBar();
    // Any pixel that differs after keyboard focus counts as a visible focus mark.
    const QImage plain = bar->grab().toImage();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_NE(bar->grab().toImage(), plain);
}

// The real message box, answered by a key press once it is up.
TEST(Keyboard, EnterInADeleteConfirmationAnswersNo) {
    // Both icon kinds must default to No, so Enter never confirms a delete by accident.
    for (QuestionIcon icon : {QuestionIcon::question, QuestionIcon::warning}) {
        QtDialogs dialogs;
        QMessageBox* box = nullptr;
        QAbstractButton* default_button = nullptr;
        // ask_yes_no blocks in the box's own event loop, so a zero-delay timer runs inside it,
        // once the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            default_button = box->defaultButton();
            EXPECT_EQ(default_button, box->button(QMessageBox::No));
            // Return presses the default button, so the answer reflects whichever button is the
            // default.
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "确认删除", "确定要删除文件吗？", icon));
        // A non-null pointer shows that the timer ran and found the box, not only that the call
        // returned false.
        EXPECT_NE(default_button, nullptr);
    }
}

}  // namespace
}  // namespace vantorel::testing

namespace vantorel::testing {
namespace {

// The keys every secondary window answers: Escape closes it (the progress
// window: stops the work), Enter presses its default button or the button
// that has the focus, and Tab visits every button in screen order.
class WindowKeys : public ::testing::TestWithParam<SecondaryWindow> {
protected:
    // The window open, active, its first widget focused.
    std::pair<QWidget*, QPushButton*> open() {
        // The parameter opens its window against the shown main window and returns that window
        // with its Enter button, which may be null.
        const auto opened = GetParam().open(harness);
        // (A dialog's window counts as active while its owner is.)
        opened.first->activateWindow();
        // Activation arrives through the event loop, so the test polls until the opened window is
        // the active one.
        EXPECT_TRUE(wait_until([&] { return QApplication::activeWindow() == opened.first; }));
        return opened;
    }
    // Falls back to the window itself when nothing has focus, so a key always has a receiver.
    QWidget* focused(QWidget* window) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : window;
    }

    // Each test instance builds its own shown, active main window before open() is called.
    ActiveWindow harness;
};

TEST_P(WindowKeys, EscapeClosesTheWindow) {
    const auto [window, enter] = open();
    // QPointer becomes null if the window is deleted, so the check accepts a window that was
    // either closed and deleted or only hidden.
    QPointer<QWidget> alive = window;
    auto* progress = qobject_cast<QProgressDialog*>(window);
    // Only a progress window gets a spy: for it, Escape must emit canceled exactly once.
    std::optional<QSignalSpy> cancelled;
    if (progress != nullptr) {
        cancelled.emplace(progress, &QProgressDialog::canceled);
    }
    QTest::keyClick(focused(window), Qt::Key_Escape);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    if (cancelled) {
        EXPECT_EQ(cancelled->count(), 1);
    }
}

TEST_P(WindowKeys, EnterPressesTheDefaultButtonThenTheFocusedOne) {
    const auto [window, enter] = open();
    // A window with no default button has nothing for Enter to press, so the test is skipped
    // rather than failed.
    if (enter == nullptr) {
        GTEST_SKIP() << "no default button";
    }
    QSignalSpy pressed(enter, &QPushButton::clicked);
    // Return goes to the focused widget, not the button, so the default-button handling is what
    // clicks it.
    QTest::keyClick(focused(window), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);

    // The window is opened again with a fresh pointer, since the first press may have closed or
    // deleted it.
    const auto [again, _] = open();
    QList<QPushButton*> buttons = again->findChildren<QPushButton*>();
    // back() is the last button in child order, which need not be the default one, so this checks
    // that Enter presses whichever button holds focus.
    QPushButton* last = buttons.back();
    last->setFocus(Qt::TabFocusReason);
    QSignalSpy pressed_last(last, &QPushButton::clicked);
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(pressed_last.count(), 1) << last->text().toStdString();
}

TEST_P(WindowKeys, TabVisitsEveryButtonInScreenOrder) {
    const auto [window, enter] = open();
    std::vector<QPushButton*> expected;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        expected.push_back(button);
    }
    // Sorts by each button's global top-left, row before column: a button at (x 200, y 10) comes
    // before one at (x 0, y 20).
    std::ranges::sort(expected, [](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapToGlobal(QPoint(0, 0)), pb = b->mapToGlobal(QPoint(0, 0));
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    std::vector<QPushButton*> reached;
    // Step 0 records the initial focus without pressing a key; buttons already seen and
    // non-buttons are skipped, so wrapping around within 30 steps adds nothing.
    for (int i = 0; i < 30; ++i) {
        if (i > 0) {
            QTest::keyClick(focused(window), Qt::Key_Tab);
        }
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button != nullptr && std::ranges::find(reached, button) == reached.end()) {
            reached.push_back(button);
        }
    }
    EXPECT_EQ(reached, expected);
}

// Each window's name becomes the suffix of its test names.
INSTANTIATE_TEST_SUITE_P(Windows, WindowKeys, ::testing::ValuesIn(secondary_windows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorel::testing
