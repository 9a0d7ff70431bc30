#pragma once
// The application object: owns the main window, the shared state and every
// feature's controller for the life of the process.

#include <QObject>
#include <functional>
#include <memory>

#include "cleanup/core/cleanup_catalogue.h"
#include "ui/app_context.h"
#include "ui/app_state.h"
#include "ui/main_window.h"
#include "ui/palette.h"

namespace vantorel {

class FileActions;
class FilesView;
class ScanController;
class StatsView;
class SpaceView;
class LargeFilesController;
class EmptyFoldersController;
class DuplicatesController;
class BatchController;
class ExportController;
class DiskCleanupAssistant;

class VantorelV2 : public QObject {
    Q_OBJECT
public:
    // `dialogs` and `shell` must outlive the application (tests pass fakes).
    VantorelV2(Dialogs& dialogs, DesktopShell& shell);
    ~VantorelV2() override;

    // Shows the main window and runs the event loop until it is closed,
    // then stops the work that changes users' files.
    int run();
    // Scans `folder` once the event loop runs: the folder the program was
    // started with (an elevated start for a drive's Master File Table).
    void scan_at_start(const QString& folder);

    // Stops every worker and waits for those that change files (a copy,
    // rename or delete) to finish or undo the file in hand, so that nothing
    // is left under a temporary name when the process ends.
    void stop_file_work();

    MainWindow& root() { return *root_; }
    AppState& state() { return state_; }
    ScanController& scan() { return *scan_; }
    const FileActions& file_actions() const { return *file_actions_; }
    FilesView& files_view() { return *files_view_; }
    StatsView& stats_view() { return *stats_view_; }
    SpaceView& space_view() { return *space_view_; }
    DuplicatesController& duplicates() { return *duplicates_; }
    EmptyFoldersController& empty_folders() { return *empty_folders_; }
    BatchController& batch() { return *batch_; }
    ExportController& exporter() { return *export_; }
    // Nothing until the first press of "✓ C盘清理".
    DiskCleanupAssistant* cleanup_assistant() { return cleanup_assistant_.get(); }

    // "✓ C盘清理": creates the assistant on first use, then opens a new
    // assistant menu.
    void open_cleanup_assistant();

    const Palette colors{};
    // Read once, when the assistant is created: the process environment
    // with drive "C:\". Tests point it at fixture folders.
    std::function<CleanupEnvironment()> read_cleanup_environment;

private:
    void create_widgets();
    void refresh_catalogue_views();

    AppState state_;
    std::unique_ptr<MainWindow> root_;
    std::unique_ptr<UiQueue> ui_;
    std::unique_ptr<Jobs> jobs_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<FileActions> file_actions_;  // shared by the views listing files
    std::unique_ptr<ScanController> scan_;
    std::unique_ptr<FilesView> files_view_;
    std::unique_ptr<StatsView> stats_view_;
    std::unique_ptr<SpaceView> space_view_;
    std::unique_ptr<LargeFilesController> large_files_;
    std::unique_ptr<EmptyFoldersController> empty_folders_;
    std::unique_ptr<DuplicatesController> duplicates_;
    std::unique_ptr<BatchController> batch_;
    std::unique_ptr<ExportController> export_;
    std::unique_ptr<DiskCleanupAssistant> cleanup_assistant_;
};

}  // namespace vantorel
