#include "app/vantorel_v2.h"

#include <QApplication>
#include <QTimer>

#include "analyses/view/empty_folders_controller.h"
#include "analyses/view/large_files_controller.h"
#include "analyses/view/stats_view.h"
#include "batch/view/batch_controller.h"
#include "catalogue/view/file_actions.h"
#include "catalogue/view/files_view.h"
#include "catalogue/view/scan_controller.h"
#include "cleanup/view/disk_cleanup_assistant.h"
#include "duplicates/view/duplicates_controller.h"
#include "report/view/export_controller.h"
#include "space/view/space_view.h"
#include "ui/tab_index.h"

namespace vantorel {
namespace {

CleanupEnvironment process_cleanup_environment() {
    // The locations are Windows ones on every system; elsewhere they do not
    // exist and the assistant finds nothing to clean.
    return CleanupEnvironment::from_process(default_drive_root());
}

}  // namespace

VantorelV2::VantorelV2(Dialogs& dialogs, DesktopShell& shell)
    : read_cleanup_environment(process_cleanup_environment),
      root_(std::make_unique<MainWindow>(colors)),
      ui_(std::make_unique<UiQueue>(this)),
      jobs_(std::make_unique<Jobs>(*ui_)) {
    context_.reset(new AppContext{state_, colors, *root_, dialogs, shell, *ui_, *jobs_});
    create_widgets();
}

VantorelV2::~VantorelV2() {
    // Workers still running see the stop request and their later posts are
    // dropped by the queue, so none of them reaches the objects freed below.
    // The queue itself goes after the views and the context that refer to it.
    jobs_->stop_all();
    ui_->detach();
}

int VantorelV2::run() {
    root_->show();
    const int status = QApplication::exec();
    stop_file_work();
    return status;
}

void VantorelV2::stop_file_work() {
    jobs_->stop_all();
}

void VantorelV2::scan_at_start(const QString& folder) {
    root_->set_path_text(folder);
    QTimer::singleShot(0, this, [this] { scan_->scan_files(); });
}

void VantorelV2::create_widgets() {
    file_actions_ = std::make_unique<FileActions>(*context_);
    files_view_ = std::make_unique<FilesView>(*context_, *file_actions_);
    files_view_->create_files_view(root_->tab_page(kTabFiles));
    stats_view_ = std::make_unique<StatsView>(*context_);
    stats_view_->create_stats_view(root_->tab_page(kTabStats));
    stats_view_->show_category = [this](FileType type) {
        files_view_->set_type_filter(type);
        context_->select_tab(kTabFiles);
    };
    space_view_ = std::make_unique<SpaceView>(*context_, *file_actions_);
    space_view_->create_space_view(root_->tab_page(kTabSpace));

    // A new scan stops a running duplicate search: its groups would name the
    // files of the catalogue being replaced. Until it completes, the tabs
    // showing the old catalogue take no action.
    scan_ = std::make_unique<ScanController>(
        *context_,
        [this] {
            duplicates_->stop_search();
            root_->enable_tabs(false);
        },
        [this] {
            refresh_catalogue_views();
            root_->enable_tabs(true);
        });
    connect(root_.get(), &MainWindow::browse_requested, this, [this] { scan_->browse_folder(); });
    connect(root_.get(), &MainWindow::scan_requested, this, [this] { scan_->scan_files(); });
    large_files_ = std::make_unique<LargeFilesController>(*context_);
    connect(root_.get(), &MainWindow::large_files_requested, this,
            [this] { large_files_->find_large_files(); });
    empty_folders_ = std::make_unique<EmptyFoldersController>(*context_);
    connect(root_.get(), &MainWindow::empty_folders_requested, this,
            [this] { empty_folders_->find_empty_folders(); });
    duplicates_ = std::make_unique<DuplicatesController>(
        *context_, [this] { empty_folders_->refresh_shown_list(); });
    // A folder removed anywhere leaves the empty-folder list (searched again).
    connect(&state_.removals, &FileRemovals::folders_gone, this,
            [this] { empty_folders_->refresh_shown_list(); });
    connect(root_.get(), &MainWindow::duplicates_requested, this,
            [this] { duplicates_->find_duplicates(); });
    batch_ =
        std::make_unique<BatchController>(*context_, *files_view_, [this] { scan_->scan_files(); });
    export_ = std::make_unique<ExportController>(
        *context_, ReportCounts{[this] { return duplicates_->groups().size(); },
                                [this] { return empty_folders_->folder_count(); }});
    connect(root_.get(), &MainWindow::export_requested, this, [this] { export_->export_report(); });
    connect(root_.get(), &MainWindow::cleanup_requested, this,
            [this] { open_cleanup_assistant(); });
    root_->finish_tab_order();
}

void VantorelV2::open_cleanup_assistant() {
    if (!cleanup_assistant_) {
        cleanup_assistant_ =
            std::make_unique<DiskCleanupAssistant>(*context_, read_cleanup_environment());
    }
    cleanup_assistant_->show_assistant_menu();
}

void VantorelV2::refresh_catalogue_views() {
    files_view_->update_files_view();
    stats_view_->update_stats_view();
    space_view_->update_space_view();
}

}  // namespace vantorel
