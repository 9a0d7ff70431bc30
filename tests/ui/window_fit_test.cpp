// Every window opens within the free area of the screen its main window is
// on: at its own size where that fits, smaller otherwise, its buttons in
// view either way.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "tests/ui/secondary_windows.h"

namespace vantorel::testing {
namespace {

struct ScreenCase {
    const char* screen;
    bool roomy;  // every window has its own size there
};

// The main window opened on `screen` as the application opens it there.
void place_on(MainWindow& window, QScreen* screen) {
    window.setGeometry(
        QRect(screen->availableGeometry().topLeft(), MainWindow::opening_size(screen)));
    window.show();
    QCoreApplication::processEvents();
}

// Whether `widget` lies wholly within `area` (global coordinates).
bool inside(const QWidget* widget, const QRect& area) {
    return area.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

class WindowFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowFit, EveryWindowAndItsButtonsLieWithinTheScreen) {
    QScreen* screen = screen_named(GetParam().screen);
    ASSERT_NE(screen, nullptr);
    const QRect free = screen->availableGeometry();
    for (const SecondaryWindow& kind : secondary_windows()) {
        SCOPED_TRACE(kind.name);
        AppHarness harness;
        place_on(harness.window(), screen);
        QWidget* window = kind.open(harness).first;
        QCoreApplication::processEvents();
        EXPECT_EQ(window->screen(), screen);
        EXPECT_TRUE(inside(window, free)) << window->geometry().x() << "," << window->geometry().y()
                                          << " " << window->width() << "x" << window->height();
        if (GetParam().roomy && !kind.size.isEmpty()) {
            EXPECT_EQ(window->width(), kind.size.width());
            EXPECT_GE(window->height(), kind.size.height());
        }
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(inside(button, window->geometry()));
        }
        window->close();
    }
}

// Message boxes place and size themselves; a long one (a report naming
// skipped files) must still fit.
TEST_P(WindowFit, AMessageBoxWithALongReportFits) {
    QScreen* screen = screen_named(GetParam().screen);
    AppHarness harness;
    place_on(harness.window(), screen);
    QString report = QStringLiteral("已删除 2 个文件，释放 4.00 B\n\n5 个文件已跳过");
    for (int i = 0; i < 5; ++i) {
        report += QStringLiteral(
                      "\n/home/用户/文档/很长的文件夹名称/另一个文件夹/照片_%1.jpg: "
                      "组内已没有与它内容相同的其他文件，它可能是最后一份")
                      .arg(i);
    }
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(inside(box, screen->availableGeometry()));
        for (const QAbstractButton* button : box->buttons()) {
            EXPECT_TRUE(inside(button, screen->availableGeometry()));
        }
        checked = true;
        box->close();
    });
    QtDialogs().show_info(&harness.window(), QStringLiteral("完成"), report);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFit,
                         ::testing::Values(ScreenCase{"desktop", true},
                                           ScreenCase{"laptop-100", false},
                                           ScreenCase{"laptop-200", false}),
                         [](const auto& info) {
                             std::string name = info.param.screen;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace vantorel::testing
