#pragma once
// The drive cleanup assistant: created by the application on the first press
// of "✓ C盘清理" and kept until exit. It holds the cleanup catalogue, built
// once from the environment it is given, and opens the assistant's windows:
// the menu, the cleanup wizard and its result, and the drive analysis.

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_engine.h"
#include "cleanup/core/drive_analysis.h"
#include "cleanup/view/cleanup_wizard.h"
#include "ui/app_context.h"

namespace vantorel {

class DiskCleanupAssistant {
public:
    // `environment` says where the catalogue's folders are and which drive
    // the analysis measures (the app reads it from the process with "C:\").
    DiskCleanupAssistant(const AppContext& context, CleanupEnvironment environment);

    // Opens a new assistant menu window.
    void show_assistant_menu();
    // Opens a new cleanup wizard window.
    void show_cleanup_wizard();
    // The wizard's start button: checks and confirms the ticked categories,
    // closes the wizard and empties them on a worker thread.
    void execute_cleanup(QWidget* wizard, const CleanupVars& cleanup_vars);
    // Measures the drive's main folders on a worker thread, then shows them.
    void analyze_disk();

private:
    // The worker bodies, run on detached threads. They work on their own
    // copies and reach `self` only through posted tasks, which the queue
    // drops once the application is gone.
    static void _cleanup_thread(std::shared_ptr<const CleanupCatalogue> catalogue,
                                std::vector<std::string> selected_items,
                                CleanupEnvironment environment, UiQueue::Poster post,
                                DiskCleanupAssistant* self, std::stop_token stop);
    static void _analyze_disk_thread(NativeString drive, UiQueue::Poster post,
                                     DiskCleanupAssistant* self, std::stop_token stop);
    void _show_cleanup_result(const CleanupResult& result, bool locations_found);
    void _show_disk_analysis(const std::vector<FolderSize>& folder_sizes,
                             const NativeString& drive);

    const AppContext& ctx_;
    const CleanupEnvironment environment_;
    // Shared with running cleanups, which may outlive the assistant.
    const std::shared_ptr<const CleanupCatalogue> safe_cleanup_paths_;
};

}  // namespace vantorel
