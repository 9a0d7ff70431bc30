#include "catalogue/view/scan_controller.h"

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/own_files.h"
#include "catalogue/core/scan_method.h"
#include "catalogue/core/scan_texts.h"
#include "platform/elevation.h"
#include "platform/entry_status.h"
#include "platform/file_status.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

ScanController::ScanController(const AppContext& context, std::function<void()> scan_started,
                               std::function<void()> refresh_views)
    : ctx_(context),
      scan_started_(std::move(scan_started)),
      refresh_views_(std::move(refresh_views)) {
    QObject::connect(&ctx_.state.removals, &FileRemovals::files_gone, &ctx_.window,
                     [this] { show_catalogue_summary(); });
}

// The header card: what the catalogue holds now.
void ScanController::show_catalogue_summary() {
    const auto records = ctx_.state.files_data->snapshot();
    ctx_.window.set_catalogue_summary(
        qstring(texts::catalogue_summary(records.size(), total_size(records))));
}

void ScanController::browse_folder() {
    // The chooser starts at the folder in the entry, when there is one; a
    // missing folder would leave it somewhere arbitrary, so it is not passed.
    const QString typed = ctx_.window.path_text();
    const std::optional<EntryStatus> status =
        typed.isEmpty() ? std::nullopt : status_following(native_from_qstring(typed));
    const QString start = status && status->kind == OwnKind::folder ? typed : QString();
    const std::optional<QString> folder = ctx_.dialogs.choose_folder(&ctx_.window, {}, start);
    if (!folder) {
        return;
    }
    ctx_.window.set_path_text(*folder);
    ctx_.state.current_path = *folder;
}

void ScanController::scan_files() {
    if (ctx_.state.is_scanning) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kScanRunning));
        return;
    }
    const QString text = ctx_.window.path_text();  // used exactly as typed
    std::string device;
    const std::optional<NativeString> root = typed_path(native_from_qstring(text), &device);
    // A file, or a device such as NUL, is no folder to scan.
    const std::optional<EntryStatus> status =
        root && !text.isEmpty() ? status_following(*root) : std::nullopt;
    if (!status || status->kind != OwnKind::folder) {
        const std::string why = root ? "" : "\n\n" + text.toStdString() + ": " + device;
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::kInvalidFolder + why));
        return;
    }
    ctx_.state.current_path = text;
    ctx_.state.is_scanning = true;
    if (scan_started_) {
        scan_started_();
    }
    ctx_.set_status(qstring(texts::kScanStarted));
    // A scan puts the program's own leftovers back or removes them once it
    // has met them: it changes files, and is waited for at the end.
    ctx_.jobs.run<std::string>({
        .kind = JobKind::changes_files,
        .work = [this, root = *root, catalogue = ctx_.state.files_data](
                    const JobContext& job) { return _scan_files_thread(root, *catalogue, job); },
        .broke_off =
            [this, post = ctx_.ui.poster()](const std::exception& error) {
                post([this, text = qstring(texts::scan_failed(error.what()))] {
                    ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"), text);
                });
                return texts::own_files_summary({});
            },
        .done = [this](std::string& own_files) { _scan_complete(own_files); },
    });
}

// On the worker: the scan, its count posted to the status line as it goes.
// Returns what the scan said of the program's own files it met.
std::string ScanController::_scan_files_thread(const NativeString& root, Catalogue& catalogue,
                                               const JobContext& job) {
    const OwnFilesSettled settled = scan_and_settle(
        root, catalogue,
        [this, &job](std::size_t count) {
            job.post(
                [this, text = qstring(texts::scan_progress(count))] { ctx_.set_status(text); });
        },
        job.stop);
    return texts::own_files_summary(settled);
}

void ScanController::_scan_complete(const std::string& own_files) {
    ctx_.state.is_scanning = false;
    if (refresh_views_) {
        refresh_views_();
    }
    const auto records = ctx_.state.files_data->snapshot();
    const auto total = total_size(records);
    const ScanGaps gaps = ctx_.state.files_data->gaps();
    ctx_.set_status(qstring(texts::scan_complete(records.size(), total, gaps) + own_files));
    show_catalogue_summary();
    if (offers_elevated_scan(gaps.source)) {
        offer_elevated_scan();
    }
}

// The drive was walked because only an administrator may read its table:
// the user may start the program again elevated, scanning the same drive.
void ScanController::offer_elevated_scan() {
    const QString question = QStringLiteral(
        "读取此驱动器的主文件表需要管理员权限。以管理员身份重新打开 Vantorel "
        "并快速扫描此驱动器吗？");
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, qstring(texts::kElevatedScan), question)) {
        return;
    }
    const NativeString root = ctx_.state.files_data->root();
    if (relaunch_elevated(root)) {
        ctx_.window.close();
    }
}

}  // namespace vantorel
