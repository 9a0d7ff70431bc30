/*
 * Drives the assistant's flows. The menu leads to the analysis or to the wizard. The analysis
 * measures the folders on ctx_.jobs and then opens the analysis window. The wizard's start checks
 * and confirms the ticked keys, then hands them to cleanup_job_, which cleans on a worker behind a
 * progress window and then shows the result. The catalogue is built once and held through a
 * shared_ptr, which each cleanup's work lambda copies along with the environment, so the worker
 * reads none of the assistant's members.
 */
#include "cleanup/view/disk_cleanup_assistant.h"

#include <algorithm>

#include "cleanup/core/cleanup_texts.h"
#include "cleanup/view/assistant_menu.h"
#include "cleanup/view/cleanup_result_window.h"
#include "cleanup/view/disk_analysis_window.h"
#include "platform/local_time.h"
#include "platform/qt/native_qstring.h"
#include "platform/volume.h"

namespace vantorel {

DiskCleanupAssistant::DiskCleanupAssistant(const AppContext& context,
                                           CleanupEnvironment environment)
    : ctx_(context),
      environment_(std::move(environment)),
      safe_cleanup_paths_(
          std::make_shared<const CleanupCatalogue>(safe_cleanup_paths(environment_))),
      cleanup_job_(context) {}

void DiskCleanupAssistant::show_assistant_menu() {
    auto* menu = new AssistantMenu(&ctx_.window, ctx_.colors);
    // With the menu as context, the connection ends when the menu is destroyed. The lambda
    // captures this, which relies on the assistant living until exit.
    QObject::connect(menu, &AssistantMenu::analysis_requested, menu, [this, menu] {
        menu->close();
        analyze_disk();
    });
    QObject::connect(menu, &AssistantMenu::wizard_requested, menu, [this, menu] {
        menu->close();
        show_cleanup_wizard();
    });
    menu->show();
}

void DiskCleanupAssistant::show_cleanup_wizard() {
    // Each call creates a new wizard, so several can be open at once, all over the one shared
    // catalogue.
    auto* wizard = new CleanupWizard(&ctx_.window, ctx_.colors, *safe_cleanup_paths_);
    // The ticks are read when start is pressed, not when the wizard opens.
    QObject::connect(wizard, &CleanupWizard::start_requested, wizard,
                     [this, wizard] { execute_cleanup(*wizard, wizard->cleanup_vars()); });
    wizard->show();
}

void DiskCleanupAssistant::execute_cleanup(CleanupWizard& wizard, const CleanupVars& cleanup_vars) {
    if (cleanup_job_.running()) {
        // Another wizard's run goes on: one run at a time.
        if (QProgressDialog* window = cleanup_job_.window()) {
            window->show();
            window->raise();
        }
        return;
    }
    std::vector<std::string> selected;
    std::vector<std::string> names;
    // A tick counts only when it is ticked and its key is in the catalogue; unknown keys are
    // skipped. For example, ticks {a: on, b: off, z: on} with no z in the catalogue give selected
    // {a}. Names keep tick order for the confirmation text.
    for (const CleanupTick& tick : cleanup_vars) {
        const auto category =
            std::ranges::find(*safe_cleanup_paths_, tick.key, &CleanupCategory::key);
        if (tick.ticked && category != safe_cleanup_paths_->end()) {
            selected.push_back(tick.key);
            names.push_back(category->name);
        }
    }
    if (selected.empty()) {
        // The warning is parented to the wizard, and the wizard stays open so the user can tick
        // something.
        ctx_.dialogs.show_warning(&wizard, QStringLiteral("提示"), qstring(texts::kNothingTicked));
        return;
    }
    // Declining leaves the wizard open and starts nothing.
    if (!ctx_.dialogs.ask_yes_no(&wizard, QStringLiteral("确认清理"),
                                 qstring(texts::confirm_cleanup(names)))) {
        return;
    }
    wizard.close();
    ctx_.set_status(qstring(texts::kCleaningStatus));
    cleanup_job_.start<CleanupProgress, CleanupEnd>({
        .texts = {qstring(texts::kCleanupWindowTitle), qstring(texts::kCleaningStatus),
                  qstring(texts::kStopCleanup)},
        .work =
            [catalogue = safe_cleanup_paths_, selected = std::move(selected),
             environment = environment_](const auto& job) {
                // Runs on the worker with its own copies: the catalogue kept alive by the
                // shared_ptr, the moved key list and the copied environment.
                return _cleanup_thread(*catalogue, selected, environment, job);
            },
        .broke_off =
            [](const std::exception& error) {
                // Out of memory at worst. What was removed before is not
                // known any more; the failure line at least tells the user
                // the run broke off.
                CleanupEnd end{{}, true};
                end.result.errors.emplace_back(error.what());
                return end;
            },
        .show =
            [](QProgressDialog& window, const CleanupProgress& at) {
                // No file name is shown while the current path is empty; otherwise only its last
                // name is shown.
                show_batch_progress(
                    window, at.done, at.total, qstring(texts::kCategoriesUnit),
                    at.current.empty() ? QString() : display_qstring(last_name(at.current)));
            },
        .done = [this](CleanupEnd& end) { _show_cleanup_result(end.result, end.locations_found); },
    });
}

// On the worker: the engine over the chosen categories, its progress shown
// in the window.
DiskCleanupAssistant::CleanupEnd DiskCleanupAssistant::_cleanup_thread(
    const CleanupCatalogue& catalogue, const std::vector<std::string>& selected_items,
    const CleanupEnvironment& environment, const ProgressJobContext<CleanupProgress>& job) {
    // Whether any chosen base folder exists is decided before the engine runs and travels with the
    // result to the result window's note.
    CleanupEnd end{{}, any_base_folder_exists(catalogue, selected_items)};
    // Runs in remove mode, checks job.stop to stop between entries, and forwards each progress
    // step to the window through job.report.
    end.result = clean_categories(catalogue, selected_items, environment, unix_seconds_now(),
                                  CleanupMode::remove, job.stop,
                                  [&](const CleanupProgress& at) { job.report(at); });
    return end;
}

void DiskCleanupAssistant::_show_cleanup_result(const CleanupResult& result, bool locations_found) {
    (new CleanupResultWindow(&ctx_.window, ctx_.colors, result, locations_found))->show();
    ctx_.set_status(qstring(texts::cleanup_done_status(result.cleaned_size)));
}

void DiskCleanupAssistant::analyze_disk() {
    ctx_.set_status(qstring(texts::kAnalyzingStatus));
    // The analysis runs through the context's job runner with no progress window, only the status
    // text.
    ctx_.jobs.run<AnalysisEnd>({
        .work = [drive = environment_.drive_root](
                    const JobContext&) { return _analyze_disk_thread(drive); },
        .broke_off =
            [](const std::exception& error) {
                // A broken-off run yields no sizes and a failure text, which done turns into an
                // error box.
                return AnalysisEnd{{}, texts::analysis_failed(error.what())};
            },
        .done =
            [this](AnalysisEnd& end) {
                // On failure only the error box appears, parented to the main window; no analysis
                // window opens.
                if (end.failure) {
                    ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                            qstring(*end.failure));
                } else {
                    _show_disk_analysis(end.folder_sizes, environment_.drive_root);
                }
            },
    });
}

// On the worker: the sizes of the drive's main folders.
DiskCleanupAssistant::AnalysisEnd DiskCleanupAssistant::_analyze_disk_thread(
    const NativeString& drive) {
    // On success the failure stays empty.
    return AnalysisEnd{measure_main_folders(drive), {}};
}

void DiskCleanupAssistant::_show_disk_analysis(const std::vector<FolderSize>& folder_sizes,
                                               const NativeString& drive) {
    // The volume space is read here on the GUI thread. If it comes back empty, the window leaves
    // out the drive card.
    auto* window = new DiskAnalysisWindow(&ctx_.window, ctx_.colors, volume_space(drive),
                                          folder_shares(folder_sizes));
    // Closes the analysis window before opening a new wizard, like the menu's own path to the
    // wizard.
    QObject::connect(window, &DiskAnalysisWindow::wizard_requested, window, [this, window] {
        window->close();
        show_cleanup_wizard();
    });
    window->show();
    ctx_.set_status(qstring(texts::kAnalysisDoneStatus));
}

}  // namespace vantorel
