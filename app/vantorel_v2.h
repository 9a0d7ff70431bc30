#pragma once
// The application object: owns the main window, the shared state and every
// feature's controller for the life of the process.

#include <QObject>
#include <memory>
#include <stop_token>

#include "app/app_context.h"
#include "app/app_state.h"
#include "app/main_window.h"
#include "app/palette.h"

namespace vantorel {

class FilesView;
class ScanController;
class StatsView;
class LargeFilesController;
class EmptyFoldersController;
class DuplicatesController;
class BatchController;
class ExportController;

class VantorelV2 : public QObject {
    Q_OBJECT
public:
    // `dialogs` and `shell` must outlive the application (tests pass fakes).
    VantorelV2(Dialogs& dialogs, DesktopShell& shell);
    ~VantorelV2() override;

    // Shows the main window and runs the event loop until it is closed.
    int run();

    MainWindow& root() { return *root_; }
    AppState& state() { return state_; }
    ScanController& scan() { return *scan_; }
    FilesView& files_view() { return *files_view_; }
    StatsView& stats_view() { return *stats_view_; }
    DuplicatesController& duplicates() { return *duplicates_; }
    BatchController& batch() { return *batch_; }
    ExportController& exporter() { return *export_; }

    const Palette colors{};

private:
    void create_widgets();
    void refresh_catalogue_views();

    AppState state_;
    std::stop_source stop_;
    std::unique_ptr<MainWindow> root_;
    std::unique_ptr<UiQueue> ui_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScanController> scan_;
    std::unique_ptr<FilesView> files_view_;
    std::unique_ptr<StatsView> stats_view_;
    std::unique_ptr<LargeFilesController> large_files_;
    std::unique_ptr<EmptyFoldersController> empty_folders_;
    std::unique_ptr<DuplicatesController> duplicates_;
    std::unique_ptr<BatchController> batch_;
    std::unique_ptr<ExportController> export_;
};

}  // namespace vantorel
