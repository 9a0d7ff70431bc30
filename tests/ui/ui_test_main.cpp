// Widget tests run the real widgets on Qt's offscreen platform, with three
// screens: a desktop's 1920 by 1080, where the window opens, a 1600 by 900
// laptop screen at 200 % scaling (800 by 450 in the window's pixels) and a
// 1366 by 768 one at 100 %, where every window must still fit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ui/looks.h"
#include "ui/palette.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScreens = R"({"screens": [
  {"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "laptop-200", "x": 1920, "y": 0, "width": 800, "height": 450,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
  {"name": "laptop-100", "x": 2720, "y": 0, "width": 1366, "height": 768,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

// The offscreen platform (unless QT_QPA_PLATFORM names another) with the
// screens above. Qt reads the screens' file while the application starts,
// from a name it cuts at every colon, so a Windows path ("C:\...") cannot
// be given: the file is named relative to the temporary folder, which is the
// working folder meanwhile.
std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") {
        return std::make_unique<QApplication>(argc, argv);
    }
    const fs::path screens =
        "vantorel-ui-screens-" + std::to_string(QCoreApplication::applicationPid()) + ".json";
    const fs::path working = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    std::ofstream(screens) << kScreens;
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QByteArray::fromStdString(screens.string()));
    auto app = std::make_unique<QApplication>(argc, argv);
    fs::remove(screens);
    fs::current_path(working);
    return app;
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QApplication> app = start_application(argc, argv);
    // The users' locale, whatever the machine's: lists sort by its collation.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    vantorel::apply_theme(*app, vantorel::Palette{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
