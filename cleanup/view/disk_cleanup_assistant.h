#pragma once
// The drive cleanup assistant: created by the application on the first press
// of "✓ C盘清理" and kept until exit. It holds the cleanup catalogue, built
// once from the environment it is given, and opens the assistant's windows:
// the menu, the cleanup wizard and its result, and the drive analysis.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_engine.h"
#include "cleanup/core/drive_analysis.h"
#include "cleanup/view/cleanup_wizard.h"
#include "ui/app_context.h"
#include "ui/progress_job.h"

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
    // The wizard's start button: checks and confirms the categories ticked
    // in `cleanup_vars`, closes `wizard` and empties them on a worker behind
    // a progress window that can stop the run between two entries.
    void execute_cleanup(CleanupWizard& wizard, const CleanupVars& cleanup_vars);
    // Measures the drive's main folders on a worker thread, then shows them.
    void analyze_disk();

    // The progress window of the cleanup under way, while there is one.
    QProgressDialog* cleanup_progress() const { return cleanup_job_.window(); }

private:
    struct CleanupEnd {
        CleanupResult result;
        bool locations_found = true;  // any chosen category's folder exists
    };
    struct AnalysisEnd {
        std::vector<FolderSize> folder_sizes;
        std::optional<std::string> failure;  // the error box's text
    };
    static CleanupEnd _cleanup_thread(const CleanupCatalogue& catalogue,
                                      const std::vector<std::string>& selected_items,
                                      const CleanupEnvironment& environment,
                                      const ProgressJobContext<CleanupProgress>& job);
    static AnalysisEnd _analyze_disk_thread(const NativeString& drive);
    void _show_cleanup_result(const CleanupResult& result, bool locations_found);
    void _show_disk_analysis(const std::vector<FolderSize>& folder_sizes,
                             const NativeString& drive);

    const AppContext& ctx_;
    const CleanupEnvironment environment_;
    // Shared with running cleanups, which may outlive the assistant.
    const std::shared_ptr<const CleanupCatalogue> safe_cleanup_paths_;
    ProgressJob cleanup_job_;
};

}  // namespace vantorel
