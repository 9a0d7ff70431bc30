#pragma once
// Every secondary window of the application, each opened over the main
// window of a harness with the longest content it shows, for the tests that
// hold all of them to the same rules (fitting the screen, the keyboard).

#include <QPushButton>
#include <functional>
#include <vector>

#include "batch/view/rename_dialog.h"
#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/view/assistant_menu.h"
#include "cleanup/view/cleanup_result_window.h"
#include "cleanup/view/cleanup_wizard.h"
#include "cleanup/view/disk_analysis_window.h"
#include "tests/ui/app_harness.h"
#include "ui/progress_window.h"

namespace vantorel::testing {

struct SecondaryWindow {
    const char* name;
    QSize size;  // its own size, where the screen has room for it
    // Opens it, shown, over the harness' main window; returns the window and
    // the button that Enter presses (none for the progress window).
    std::function<std::pair<QWidget*, QPushButton*>(AppHarness&)> open;
};

inline std::vector<SecondaryWindow> secondary_windows() {
    const auto shown = [](auto* window, QPushButton* enter) {
        window->show();
        return std::pair<QWidget*, QPushButton*>(window, enter);
    };
    return {
        {"rename",
         {500, 300},
         [=](AppHarness& h) {
             auto* w =
                 new RenameDialog(&h.window(), h.app->colors, {{native_from_utf8("/x/a.txt"), 1}});
             return shown(w, child<QPushButton>(*w, "confirm_button"));
         }},
        {"menu",
         {500, 400},
         [=](AppHarness& h) {
             auto* w = new AssistantMenu(&h.window(), h.app->colors);
             return shown(w, child<QPushButton>(*w, "analyze_button"));
         }},
        {"wizard",
         {900, 700},
         [=](AppHarness& h) {
             const CleanupCatalogue catalogue =
                 safe_cleanup_paths(CleanupEnvironment::from_process(default_drive_root()));
             auto* w = new CleanupWizard(&h.window(), h.app->colors, catalogue);
             return shown(w, child<QPushButton>(*w, "start_button"));
         }},
        {"result",
         {600, 400},
         [=](AppHarness& h) {
             CleanupResult result;
             result.errors = {"a: refused"};
             auto* w = new CleanupResultWindow(&h.window(), h.app->colors, result, false);
             return shown(w, child<QPushButton>(*w, "done_button"));
         }},
        {"analysis",
         {800, 600},
         [=](AppHarness& h) {
             std::vector<FolderShare> rows;
             for (const char* name : kMainFolders) {
                 rows.push_back({name, 1ull << 30, 100.0 / 6});
             }
             auto* w = new DiskAnalysisWindow(&h.window(), h.app->colors,
                                              VolumeSpace{500ull << 30, 100ull << 30}, rows);
             return shown(w, child<QPushButton>(*w, "wizard_button"));
         }},
        {"progress",
         {0, 0},
         [](AppHarness& h) {
             QProgressDialog* w =
                 open_progress_window(&h.window(), {"复制文件", "正在复制...", "取消"}, [] {});
             show_progress(*w, 0.5, "1/4 · 1.00 GB / 2.00 GB", QString(300, QChar(u'长')));
             w->show();
             return std::pair<QWidget*, QPushButton*>(w, nullptr);
         }},
    };
}

}  // namespace vantorel::testing
