#pragma once
// What the views and operations share: the state, the window, the dialog
// seam and the queue into the UI thread.

#include <QString>

#include "platform/qt/desktop_shell.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/ui_queue.h"
#include "ui/app_state.h"
#include "ui/jobs.h"
#include "ui/main_window.h"
#include "ui/palette.h"

namespace vantorel {

struct AppContext {
    AppState& state;
    const Palette& colors;
    MainWindow& window;
    Dialogs& dialogs;
    DesktopShell& shell;
    const UiQueue& ui;
    Jobs& jobs;  // every worker runs as one of them

    void set_status(const QString& text) const { window.set_status(text); }
    void select_tab(int index) const;
};

}  // namespace vantorel
