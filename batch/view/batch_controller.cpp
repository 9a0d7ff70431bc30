#include "batch/view/batch_controller.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <stop_token>
#include <thread>

#include "catalogue/core/size_text.h"
#include "catalogue/view/files_view.h"
#include "platform/qt/native_qstring.h"
#include "ui/progress_window.h"

namespace vantorel {
namespace {

std::vector<NativeString> paths_of(const std::vector<RecordPtr>& records) {
    std::vector<NativeString> paths;
    paths.reserve(records.size());
    for (const RecordPtr& record : records) {
        paths.push_back(record->path());
    }
    return paths;
}

QString name_of(const NativeString& path) {
    const std::size_t separator = path.find_last_of(kPathSeparator);
    return display_qstring(NativeView(path).substr(separator + 1));
}

}  // namespace

BatchController::BatchController(const AppContext& context, FilesView& files,
                                 std::function<void()> rescan)
    : ctx_(context), files_(files), rescan_(std::move(rescan)) {
    connect(files_.rename_button, &QPushButton::clicked, this, [this] { batch_rename(); });
    connect(files_.copy_button, &QPushButton::clicked, this, [this] { batch_copy(); });
    connect(files_.delete_button, &QPushButton::clicked, this, [this] { batch_delete(); });
}

void BatchController::batch_rename() {
    const std::vector<RecordPtr> selected = files_.selected_records();
    if (selected.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  QStringLiteral("请先选择要重命名的文件！"));
        return;
    }
    rename_selection_ = paths_of(selected);
    dialog_ = new RenameDialog(&ctx_.window, ctx_.colors);
    connect(dialog_->confirm_button, &QPushButton::clicked, this, [this] { do_rename(); });
    dialog_->show();
}

void BatchController::do_rename() {
    if (!dialog_) {
        return;
    }
    const BatchOutcome outcome =
        rename_files(files_.scanned_folder(), rename_selection_, dialog_->rule());
    if (outcome.error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("重命名失败: ") + qstring(*outcome.error));
    }
    dialog_->close();
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("完成"),
                           QStringLiteral("成功重命名 %1 个文件").arg(outcome.done));
    if (rescan_) {
        rescan_();
    }
}

void BatchController::batch_copy() {
    const std::vector<RecordPtr> selected = files_.selected_records();
    if (selected.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  QStringLiteral("请先选择要复制的文件！"));
        return;
    }
    const std::optional<QString> folder =
        ctx_.dialogs.choose_folder(&ctx_.window, QStringLiteral("选择目标文件夹"));
    if (!folder) {
        return;
    }
    // The copy runs on a worker; its window appears only when the copy takes
    // long enough to be noticed, and can stop it between files.
    auto cancel = std::make_shared<std::stop_source>();
    progress_ = open_progress_window(
        &ctx_.window,
        {QStringLiteral("复制文件"), QStringLiteral("正在复制..."), QStringLiteral("取消")},
        selected.size(), [cancel] { cancel->request_stop(); });
    copy_folder_ = *folder;
    std::thread(_copy_files_thread, paths_of(selected), native_from_qstring(*folder),
                ctx_.ui.poster(), this, cancel->get_token(), ctx_.stop)
        .detach();
}

void BatchController::_copy_files_thread(std::vector<NativeString> paths, NativeString folder,
                                         UiQueue::Poster post, BatchController* self,
                                         std::stop_token cancel, std::stop_token app_stop) {
    std::stop_source stop;
    const std::stop_callback on_cancel(cancel, [&stop] { stop.request_stop(); });
    const std::stop_callback on_exit(app_stop, [&stop] { stop.request_stop(); });
    const std::size_t total = paths.size();
    const BatchOutcome outcome = copy_files(
        paths, folder,
        [&](const CopyProgress& progress) {
            post([self, progress, total] { self->_show_copy_progress(progress, total); });
        },
        stop.get_token());
    post([self, outcome] { self->_copy_complete(outcome); });
}

void BatchController::_show_copy_progress(const CopyProgress& progress, std::size_t total) {
    if (!progress_) {
        return;
    }
    show_batch_progress(
        *progress_, progress.files_done, total,
        QStringLiteral(" · ") + qstring(format_size(static_cast<double>(progress.bytes_done))),
        progress.current.empty() ? QString() : name_of(progress.current));
}

void BatchController::_copy_complete(const BatchOutcome& outcome) {
    close_progress_window(progress_);
    if (outcome.error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("复制失败: ") + qstring(*outcome.error));
    }
    ctx_.dialogs.show_info(
        &ctx_.window, QStringLiteral("完成"),
        QStringLiteral("成功复制 %1 个文件到 %2").arg(outcome.done).arg(copy_folder_));
}

void BatchController::batch_delete() {
    const std::vector<RecordPtr> selected = files_.selected_records();
    if (selected.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  QStringLiteral("请先选择要删除的文件！"));
        return;
    }
    if (!ctx_.dialogs.ask_yes_no(
            &ctx_.window, QStringLiteral("确认删除"),
            QStringLiteral("确定要删除 %1 个文件吗？\n\n此操作不可撤销！").arg(selected.size()))) {
        return;
    }
    std::vector<NativeString> deleted;
    const BatchOutcome outcome =
        delete_files(files_.scanned_folder(), paths_of(selected),
                     [&](const NativeString& path) { deleted.push_back(path); });
    files_.model().remove_paths(deleted);
    ctx_.state.files_data->remove_paths(deleted);
    ctx_.state.removals.files_deleted(deleted);
    if (outcome.error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("删除失败: ") + qstring(*outcome.error));
    }
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("完成"),
                           QStringLiteral("成功删除 %1 个文件").arg(outcome.done));
}

}  // namespace vantorel
