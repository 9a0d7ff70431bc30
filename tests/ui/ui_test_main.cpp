// Widget tests run the real widgets on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <cstdlib>

#include "ui/looks.h"
#include "ui/palette.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The users' locale, whatever the machine's: lists sort by its collation.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    vantorel::apply_theme(app, vantorel::Palette{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
