#pragma once
// "✎ 重命名", "⎘ 复制" and "✕ 删除" of the all-files tab: batch operations on
// the selected rows, taken in display order. Each batch runs on a worker
// behind one progress window, which can stop it; one batch runs at a time.

#include <QObject>
#include <QProgressDialog>
#include <functional>
#include <stop_token>
#include <vector>

#include "batch/core/batch_copy.h"
#include "batch/core/batch_operations.h"
#include "batch/core/batch_texts.h"
#include "ui/app_context.h"
#include "ui/progress_job.h"

namespace vantorel {

class FilesView;
class RenameDialog;

class BatchController : public QObject {
    Q_OBJECT
public:
    // `rescan` starts a new scan of the folder in the window's entry.
    BatchController(const AppContext& context, FilesView& files, std::function<void()> rescan);

    // Opens a rename window for the selected files.
    void batch_rename();
    // The confirm button of `dialog`: renames its selection by its rule.
    void do_rename(RenameDialog& dialog);
    void batch_copy();
    void batch_delete();

    // The progress window of the batch under way, while there is one.
    QProgressDialog* progress() const { return job_.window(); }

private:
    // What a batch does on its worker, and what follows on the UI thread.
    using Work = std::function<BatchOutcome(const BatchProgressSink&, std::stop_token)>;
    using Completion = std::function<void(const BatchOutcome&)>;
    // What the progress window shows of a batch.
    struct Shown {
        texts::BatchWindowTexts window;
        std::size_t files = 0;
        std::uint64_t bytes = 0;  // of all its files
        bool counts_bytes = false;
    };

    // The files of the selected rows, or nothing (after the warning
    // `nothing_selected`) when no row is selected.
    std::vector<BatchFile> selected_files(const char* nothing_selected) const;
    // Whether a batch is under way; its window is then brought to the front.
    bool batch_running() const;
    // Runs `work` on a worker behind a progress window; `complete` gets its
    // outcome on the UI thread.
    void start_batch(const Shown& shown, Work work, Completion complete);
    static void show_batch_progress(QProgressDialog& window, const Shown& shown,
                                    const BatchProgress& at);
    // How a copy that would reuse `count` names treats them, as the user
    // chooses; nothing when the user cancels the copy.
    std::optional<TakenNames> ask_about_taken_names(std::size_t count) const;
    // The boxes at a batch's end: the failure if any, then how many of
    // `total` were done, or, when stopped, how many were left.
    void report(const BatchOutcome& outcome, std::size_t total,
                std::string (*failed)(std::string_view), const std::string& done) const;

    const AppContext& ctx_;
    FilesView& files_;
    std::function<void()> rescan_;
    ProgressJob job_;  // of the batch under way
};

}  // namespace vantorel
