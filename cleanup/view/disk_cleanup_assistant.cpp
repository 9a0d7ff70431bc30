#include "cleanup/view/disk_cleanup_assistant.h"

#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <thread>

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
          std::make_shared<const CleanupCatalogue>(safe_cleanup_paths(environment_))) {}

void DiskCleanupAssistant::show_assistant_menu() {
    auto* menu = new AssistantMenu(&ctx_.window, ctx_.colors);
    QObject::connect(menu->analyze_button, &QPushButton::clicked, menu, [this, menu] {
        menu->close();
        analyze_disk();
    });
    QObject::connect(menu->clean_button, &QPushButton::clicked, menu, [this, menu] {
        menu->close();
        show_cleanup_wizard();
    });
    menu->show();
}

void DiskCleanupAssistant::show_cleanup_wizard() {
    auto* wizard = new CleanupWizard(&ctx_.window, ctx_.colors, *safe_cleanup_paths_);
    QObject::connect(wizard->start_button, &QPushButton::clicked, wizard,
                     [this, wizard] { execute_cleanup(wizard, wizard->cleanup_vars); });
    wizard->show();
}

void DiskCleanupAssistant::execute_cleanup(QWidget* wizard, const CleanupVars& cleanup_vars) {
    std::vector<std::string> selected;
    std::vector<std::string> names;
    for (const CleanupTick& tick : cleanup_vars) {
        const auto category =
            std::ranges::find(*safe_cleanup_paths_, tick.key, &CleanupCategory::key);
        if (tick.box->isChecked() && category != safe_cleanup_paths_->end()) {
            selected.push_back(tick.key);
            names.push_back(category->name);
        }
    }
    if (selected.empty()) {
        ctx_.dialogs.show_warning(wizard, QStringLiteral("提示"), qstring(texts::kNothingTicked));
        return;
    }
    if (!ctx_.dialogs.ask_yes_no(wizard, QStringLiteral("确认清理"),
                                 qstring(texts::confirm_cleanup(names)))) {
        return;
    }
    wizard->close();
    ctx_.set_status(qstring(texts::kCleaningStatus));
    std::thread(_cleanup_thread, safe_cleanup_paths_, std::move(selected), environment_,
                ctx_.ui.poster(), this, ctx_.stop)
        .detach();
}

void DiskCleanupAssistant::_cleanup_thread(std::shared_ptr<const CleanupCatalogue> catalogue,
                                           std::vector<std::string> selected_items,
                                           CleanupEnvironment environment, UiQueue::Poster post,
                                           DiskCleanupAssistant* self, std::stop_token stop) {
    CleanupResult result;
    bool locations_found = true;
    try {
        locations_found = any_base_folder_exists(*catalogue, selected_items);
        result = clean_categories(*catalogue, selected_items, environment, unix_seconds_now(),
                                  CleanupMode::remove, stop);
    } catch (const std::exception& error) {
        // Out of memory at worst. What was removed before is not known any
        // more; the failure line at least tells the user the run broke off.
        result.errors.emplace_back(error.what());
    }
    if (stop.stop_requested()) {
        return;  // the application is going away
    }
    post([self, result = std::move(result), locations_found] {
        self->_show_cleanup_result(result, locations_found);
    });
}

void DiskCleanupAssistant::_show_cleanup_result(const CleanupResult& result, bool locations_found) {
    (new CleanupResultWindow(&ctx_.window, ctx_.colors, result, locations_found))->show();
    ctx_.set_status(qstring(texts::cleanup_done_status(result.cleaned_size)));
}

void DiskCleanupAssistant::analyze_disk() {
    ctx_.set_status(qstring(texts::kAnalyzingStatus));
    std::thread(_analyze_disk_thread, environment_.drive_root, ctx_.ui.poster(), this, ctx_.stop)
        .detach();
}

void DiskCleanupAssistant::_analyze_disk_thread(NativeString drive, UiQueue::Poster post,
                                                DiskCleanupAssistant* self, std::stop_token stop) {
    try {
        std::vector<FolderSize> folder_sizes = measure_main_folders(drive);
        if (stop.stop_requested()) {
            return;
        }
        post([self, folder_sizes = std::move(folder_sizes), drive = std::move(drive)] {
            self->_show_disk_analysis(folder_sizes, drive);
        });
    } catch (const std::exception& error) {
        post([self, text = qstring(texts::analysis_failed(error.what()))] {
            self->ctx_.dialogs.show_error(&self->ctx_.window, QStringLiteral("错误"), text);
        });
    }
}

void DiskCleanupAssistant::_show_disk_analysis(const std::vector<FolderSize>& folder_sizes,
                                               const NativeString& drive) {
    auto* window = new DiskAnalysisWindow(&ctx_.window, ctx_.colors, volume_space(drive),
                                          folder_shares(folder_sizes));
    QObject::connect(window->wizard_button, &QPushButton::clicked, window, [this, window] {
        window->close();
        show_cleanup_wizard();
    });
    window->show();
    ctx_.set_status(qstring(texts::kAnalysisDoneStatus));
}

}  // namespace vantorel
