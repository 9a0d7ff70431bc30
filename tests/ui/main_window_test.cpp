// The main window as the user first sees it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QWheelEvent>

#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

TEST(MainWindow, StartsWithTitleTabsAndTexts) {
    AppHarness harness;
    MainWindow& window = harness.window();
    EXPECT_EQ(window.windowTitle(), "Vantorel v2.1");
    EXPECT_EQ(window.size(), QSize(1400, 900));
    EXPECT_EQ(child<QLabel>(window, "stats_label")->text(), "等待扫描...");
    EXPECT_EQ(child<QLabel>(window, "status_bar")->text(), "就绪 | Vantorel v2.1");
    EXPECT_EQ(child<QPushButton>(window, "export_button")->text(), "⤓ 导出");
    QStringList buttons;
    for (const char* name : {"scan_button", "duplicates_button", "large_files_button",
                             "empty_folders_button", "cleanup_button"}) {
        buttons << child<QPushButton>(window, name)->text();
    }
    EXPECT_EQ(buttons,
              QStringList({"⟳ 扫描文件", "⧉ 重复", "⬆ 大文件", "☰ 空文件夹", "✓ C盘清理"}));
    const QTabWidget* notebook = child<QTabWidget>(window, "notebook");
    QStringList tabs;
    for (int i = 0; i < notebook->count(); ++i) {
        tabs << notebook->tabText(i);
    }
    EXPECT_EQ(tabs, QStringList(
                        {"所有文件", "重复文件", "大文件", "空文件夹", "类型统计", "📂 空间分布"}));
    for (const char* name : {"stats_label", "path_entry", "notebook", "status_bar"}) {
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
    }
}

// The window (and every other, none setting its own) shows the program's
// icon, drawn at each size from 16 to 256 pixels rather than scaled.
TEST(MainWindow, ShowsTheProgramsIconAtEverySize) {
    AppHarness harness;
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        EXPECT_EQ(icon.pixmap(QSize(side, side), 1.0).size(), QSize(side, side)) << side;
    }
    EXPECT_EQ(harness.window().windowIcon().cacheKey(), icon.cacheKey());
}

// The theme's style sheet names its colours by their palette keys; a key
// it misspells would stay in the sheet and its rule would be lost.
TEST(MainWindow, TheThemeFillsInEveryColourOfItsStyleSheet) {
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(sheet.contains(QLatin1Char('%'))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("background: #151B2E; color: #F8FAFC;")));
}

// Windows gives item views a font of their own when its settings change
// (Wine does so at start): every list keeps the interface's font.
TEST(MainWindow, ListsKeepTheInterfaceFontWhenTheSystemSetsOneForItemViews) {
    AppHarness harness;
    const QFont app_font = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Serif"), 9), "QAbstractItemView");
    const QList<QTreeView*> lists = harness.window().findChildren<QTreeView*>();
    ASSERT_GE(lists.size(), 4);
    for (const QTreeView* list : lists) {
        EXPECT_EQ(list->font().families().value(0).toStdString(), "Inter")
            << list->objectName().toStdString();
    }
    QApplication::setFont(app_font);  // without a class: drops the class fonts
}

TEST(MainWindow, ResizingGivesAllExtraSpaceToTheTabs) {
    AppHarness harness;
    MainWindow& window = harness.window();
    const QWidget* header_card = child<QLabel>(window, "stats_label")->parentWidget();
    const QLabel* status_bar = child<QLabel>(window, "status_bar");
    const QTabWidget* notebook = child<QTabWidget>(window, "notebook");
    window.show();
    QCoreApplication::processEvents();
    const int header = header_card->height();
    const int status = status_bar->height();
    const int tabs = notebook->height();
    window.resize(1400, 1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(header_card->height(), header);
    EXPECT_EQ(status_bar->height(), status);
    EXPECT_EQ(notebook->height(), tabs + 300);
}

// At 200 % a 1600-pixel screen is 800 pixels wide to the window: it opens
// within the screen's free area, and its minimum fits it too, the action
// buttons moving below the folder entry.
TEST(MainWindow, OpensWithinASmallScreenAndItsMinimumFitsIt) {
    QScreen* laptop = screen_named("laptop-200");
    ASSERT_NE(laptop, nullptr);
    ASSERT_EQ(laptop->devicePixelRatio(), 2.0);
    const QRect free = laptop->availableGeometry();
    EXPECT_EQ(MainWindow::opening_size(screen_named("desktop")), QSize(1400, 900));
    const QSize opening = MainWindow::opening_size(laptop);
    EXPECT_LE(opening.width(), free.width());
    EXPECT_LT(opening.height(), free.height());

    AppHarness harness;
    MainWindow& window = harness.window();
    EXPECT_LE(window.minimumSizeHint().width(), free.width());
    // Too short for the whole layout, the page above the status strip
    // scrolls: the strip stays on the screen.
    EXPECT_LE(window.minimumSizeHint().height(), opening.height());
    window.setGeometry(QRect(free.topLeft(), opening));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), opening.width());
    // The two parts of the control bar: side by side no more, and whole.
    const QPushButton* cleanup = child<QPushButton>(window, "cleanup_button");
    const QPushButton* scan = child<QPushButton>(window, "scan_button");
    const QLabel* status = child<QLabel>(window, "status_bar");
    const QRect entry = child<QLineEdit>(window, "path_entry")->geometry();
    const QRect buttons = cleanup->parentWidget()->geometry();
    EXPECT_GE(buttons.top(), entry.bottom());
    EXPECT_LE(cleanup->mapTo(&window, QPoint(cleanup->width(), 0)).x(), window.width());
    EXPECT_EQ(scan->size(), scan->sizeHint());
    EXPECT_EQ(window.height(), opening.height());
    EXPECT_EQ(
        status->mapTo(&window, QPoint(0, status->height())).y(),
        window.height() - (status->parentWidget()->height() - status->geometry().bottom() - 1));
}

// Where the page scrolls, a wheel turned over the tab bar goes on
// scrolling the page rather than switching tabs.
TEST(MainWindow, TheWheelOverTheTabBarScrollsThePage) {
    QScreen* laptop = screen_named("laptop-200");
    AppHarness harness;
    MainWindow& window = harness.window();
    window.setGeometry(
        QRect(laptop->availableGeometry().topLeft(), MainWindow::opening_size(laptop)));
    window.show();
    QCoreApplication::processEvents();
    QScrollBar* page = window.findChild<QScrollArea*>("page_scroller")->verticalScrollBar();
    ASSERT_GT(page->maximum(), 0);
    const QTabWidget* notebook = child<QTabWidget>(window, "notebook");
    QTabBar* tabs = notebook->tabBar();
    const QPoint at = tabs->rect().center();
    QWheelEvent down(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &down);
    EXPECT_EQ(notebook->currentIndex(), 0);
    EXPECT_FALSE(down.isAccepted());  // so it goes on to the page, as a turned wheel does
}

TEST(MainWindow, LongStatusTextDoesNotWidenTheWindow) {
    AppHarness harness;
    MainWindow& window = harness.window();
    window.show();
    window.set_status(QString(2000, QChar('x')));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), 1400);
}

}  // namespace
}  // namespace vantorel::testing
