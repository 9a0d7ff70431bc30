// Widget tests run the real widgets on Qt's offscreen platform, with three
// screens: a desktop's 1920 by 1080, where the window opens, a 1600 by 900
// laptop screen at 200 % scaling (800 by 450 in the window's pixels) and a
// 1366 by 768 one at 100 %, where every window must still fit.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/looks.h"
#include "ui/palette.h"

namespace {

constexpr const char* kScreens = R"({"screens": [
  {"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "laptop-200", "x": 1920, "y": 0, "width": 800, "height": 450,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
  {"name": "laptop-100", "x": 2720, "y": 0, "width": 1366, "height": 768,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

std::string write_screens() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vantorel-ui-screens-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << kScreens;
    return path.string();
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string screens = write_screens();
    const std::string platform = "offscreen:configfile=" + screens;
    if (std::string(::getenv("QT_QPA_PLATFORM")) == "offscreen") {
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    QApplication app(argc, argv);
    std::filesystem::remove(screens);
    // The users' locale, whatever the machine's: lists sort by its collation.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    vantorel::apply_theme(app, vantorel::Palette{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
