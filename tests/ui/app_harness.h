#pragma once
// The application under test, with scripted dialogs and helpers that wait
// for posted work.

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/vantorel_v2.h"
#include "platform/qt/native_qstring.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/child_widget.h"

namespace vantorel::testing {

// A native path as the interface shows it and as a user would type it.
inline QString qpath(const NativeString& path) {
    return display_qstring(path);
}

// UTF-8 text as Qt text.
inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Runs the event loop until `done` holds or the time is up. The default is
// generous: it is no speed target, and sanitizer builds, Wine and a busy
// machine all slow the workers down. It only ever ends a test that fails.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 60'000) {
    QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The screens of the widget tests, by name: "desktop" (1920 by 1080),
// "laptop-200" (1600 by 900 at 200 %) and "laptop-100" (1366 by 768).
inline QScreen* screen_named(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

struct AppHarness {
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<VantorelV2> app = std::make_unique<VantorelV2>(dialogs, shell);
    // Every list's model is checked at each change it announces; a broken
    // promise (a row index out of range, a parent that does not match)
    // aborts the test.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> model_testers = test_models(app->root());

    static std::vector<std::unique_ptr<QAbstractItemModelTester>> test_models(QWidget& window) {
        QSet<QAbstractItemModel*> models;
        for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
            models.insert(list->model());
        }
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        for (QAbstractItemModel* model : models) {
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal));
        }
        return testers;
    }

    MainWindow& window() { return app->root(); }
    QString status() { return child<QLabel>(window(), "status_bar")->text(); }

    // Types `folder` into the entry, clicks "⟳ 扫描文件" and waits for the
    // completion status.
    bool scan(const QString& folder) {
        child<QLineEdit>(window(), "path_entry")->setText(folder);
        QTest::mouseClick(child<QPushButton>(window(), "scan_button"), Qt::LeftButton);
        return wait_until([&] { return status().startsWith(QStringLiteral("扫描完成")); });
    }

    // Scans `folder`, clicks "⧉ 重复" and waits for the outcome.
    bool scan_and_find_duplicates(const QString& folder) {
        if (!scan(folder)) {
            return false;
        }
        QTest::mouseClick(child<QPushButton>(window(), "duplicates_button"), Qt::LeftButton);
        return wait_until([&] {
            return status().startsWith(QStringLiteral("找到")) || status() == "未找到重复文件";
        });
    }
};

}  // namespace vantorel::testing
