// Entry point of the desktop application.

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "app/vantorel_v2.h"
#include "platform/console.h"
#include "ui/looks.h"
#include "vantorel_version.h"

namespace {

// Qt's own Simplified Chinese texts, so standard buttons and choosers read
// 是/否/确定/取消. They come from Qt's translations folder: Debian's here,
// the one beside the program in the Windows folder (qt.conf says where).
// qtbase holds every text of Qt's widgets.
void install_chinese_translations(QApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QApplication::installTranslator(translator);
    } else {
        qWarning("Vantorel: Qt's Chinese texts (qtbase_zh_CN) not found in %s", qPrintable(folder));
        delete translator;
    }
}

// "vantorel --version" answers on standard output without opening a window
// (nor needing a display).
bool asks_for_version(int argc, char** argv) {
    return argc == 2 && std::string_view(argv[1]) == "--version";
}

int print_version() {
    vantorel::use_parent_console();
    const vantorel::ConsoleStreams console;
    std::cout << "Vantorel " << vantorel::kVersion << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (asks_for_version(argc, argv)) {
        return print_version();
    }
    QApplication app(argc, argv);
    install_chinese_translations(app);
    int status = 0;
    try {
        vantorel::QtDialogs dialogs;
        vantorel::SystemShell shell;
        // The theme goes first so that every widget is built with its fonts.
        vantorel::apply_theme(app, vantorel::Palette{});
        vantorel::VantorelV2 vantorel(dialogs, shell);
        // A folder given on the command line is scanned at once.
        if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
            vantorel.scan_at_start(arguments.at(1));
        }
        status = vantorel.run();
        // Workers may still be running: end the process now rather than wait
        // for them or tear down objects they might still be using.
        std::fflush(nullptr);
        std::_Exit(status);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("错误"),
                              QStringLiteral("程序启动失败：") + QString::fromUtf8(error.what()));
        status = 1;
    }
    return status;
}
