#pragma once
// "✎ 重命名", "⎘ 复制" and "✕ 删除" of the all-files tab: batch operations on
// the selected rows, taken in display order.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <vector>

#include "ui/app_context.h"
#include "batch/core/batch_operations.h"
#include "batch/view/rename_dialog.h"

namespace vantorel {

class FilesView;

class BatchController : public QObject {
    Q_OBJECT
public:
    // `rescan` starts a new scan of the folder in the window's entry.
    BatchController(const AppContext& context, FilesView& files, std::function<void()> rescan);

    void batch_rename();
    void do_rename();
    void batch_copy();
    void batch_delete();

    // The open rename window and the copy's progress window, while they are.
    RenameDialog* rename_dialog() const { return dialog_; }
    QProgressDialog* copy_progress() const { return progress_; }

private:
    // Runs on a worker: copies, posting progress and the outcome.
    static void _copy_files_thread(std::vector<NativeString> paths, NativeString folder,
                                   UiQueue::Poster post, BatchController* self,
                                   std::stop_token cancel, std::stop_token app_stop);
    void _show_copy_progress(const CopyProgress& progress, std::size_t total);
    void _copy_complete(const BatchOutcome& outcome);

    const AppContext& ctx_;
    FilesView& files_;
    std::function<void()> rescan_;
    std::vector<NativeString> rename_selection_;
    QPointer<RenameDialog> dialog_;
    QPointer<QProgressDialog> progress_;
    QString copy_folder_;  // the destination of the copy under way
};

}  // namespace vantorel
