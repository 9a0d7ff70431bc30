/*
 * Turns the files view's rename, copy and delete requests into batches. Each request gathers the
 * selected rows' files and settles what it needs on the UI thread: the rule, a folder, or a
 * confirmation. It then hands a work function to start_batch, which runs it through job_ behind a
 * progress window. Progress reported by the worker both feeds that window and records how many
 * files were done, so a batch broken off by an exception still reports a count. A completion
 * callback on the UI thread shows the result, and for deletions first drops the finished rows and
 * records.
 */
#include "batch/view/batch_controller.h"

#include "batch/view/rename_dialog.h"
#include "catalogue/view/files_view.h"
#include "platform/qt/native_qstring.h"
#include "ui/progress_window.h"

namespace vantorel {
namespace {

// Total size of the files, the denominator of byte-counted progress; an empty list gives 0, which
// show_batch_progress then treats as counting files instead.
std::uint64_t bytes_of(const std::vector<BatchFile>& files) {
    std::uint64_t bytes = 0;
    for (const BatchFile& file : files) {
        bytes += file.size;
    }
    return bytes;
}

// The loop also stops at the end of `files`, so a count beyond the list gives every path: count 5
// over 3 files gives 3 paths.
std::vector<NativeString> first_paths(const std::vector<BatchFile>& files, std::size_t count) {
    std::vector<NativeString> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count && i < files.size(); ++i) {
        paths.push_back(files[i].path);
    }
    return paths;
}

}  // namespace

BatchController::BatchController(const AppContext& context, FilesView& files,
                                 std::function<void()> rescan)
    : ctx_(context), files_(files), rescan_(std::move(rescan)), job_(context) {
    // Each handler reads the selection at the moment of the click, not when the controller is
    // built.
    connect(&files_, &FilesView::rename_requested, this, [this] { batch_rename(); });
    connect(&files_, &FilesView::copy_requested, this, [this] { batch_copy(); });
    connect(&files_, &FilesView::delete_requested, this, [this] { batch_delete(); });
}

std::vector<BatchFile> BatchController::selected_files(const char* nothing_selected) const {
    std::vector<BatchFile> files;
    for (const RecordPtr& record : files_.selected_records()) {
        files.push_back({record->path(), record->size});
    }
    // The warning is shown here so callers only need to return on an empty result.
    if (files.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"), qstring(nothing_selected));
    }
    return files;
}

bool BatchController::batch_running() const {
    // A live progress window means a batch is under way; it is shown and raised so the user sees
    // why nothing new starts. Without a window, the job's own running flag decides.
    if (QProgressDialog* window = job_.window()) {
        window->show();
        window->raise();
        return true;
    }
    return job_.running();
}

void BatchController::batch_rename() {
    // There is no batch_running check here: opening the window starts nothing, and do_rename
    // checks on confirm.
    std::vector<BatchFile> selected = selected_files(texts::kNothingToRename);
    if (selected.empty()) {
        return;
    }
    // Each window holds its own selection and rule; nothing of it is kept here.
    auto* dialog = new RenameDialog(&ctx_.window, ctx_.colors, std::move(selected));
    // The dialog is the sender, so Qt drops this connection when it is destroyed and the captured
    // pointer is not used afterwards.
    connect(dialog, &RenameDialog::confirmed, this, [this, dialog] { do_rename(*dialog); });
    dialog->show();
}

void BatchController::do_rename(RenameDialog& dialog) {
    // Checked before anything else so that, with a batch running, the window stays open with its
    // entries as typed.
    if (batch_running()) {
        return;
    }
    const RenameRule rule = dialog.rule();
    // Problems with the rule itself leave the window open to correct it.
    if (const std::optional<std::string> problem = rule_problem(rule)) {
        ctx_.dialogs.show_error(&dialog, QStringLiteral("错误"),
                                qstring(texts::rename_failed(*problem)));
        return;
    }
    // A rule without prefix, suffix or numbering would give every file its own name back, so no
    // batch is started and the window stays open.
    if (!changes_names(rule)) {
        ctx_.dialogs.show_info(&dialog, QStringLiteral("提示"), qstring(texts::kNoNameChanges));
        return;
    }
    // The selection is copied out before close(), since the window is gone once closed and the
    // worker must not refer to it.
    std::vector<BatchFile> files = dialog.selection();
    dialog.close();
    const std::size_t total = files.size();
    // The base folder is read now on the UI thread; the work lambda owns its own copies of it, the
    // files and the rule.
    const NativeString base = files_.scanned_folder();
    // Rename counts only files: the Shown has no byte total, so progress is files done over total.
    start_batch(
        {texts::kRenameWindow, total},
        [files = std::move(files), base, rule](const BatchProgressSink& progress,
                                               std::stop_token stop) {
            return rename_files(base, files, rule, progress, stop);
        },
        [this, total](const BatchOutcome& outcome) {
            // The rescan follows the report whether the batch finished, stopped or failed; an
            // empty callback is skipped.
            report(outcome, total, texts::rename_failed, texts::renamed_files(outcome.done));
            if (rescan_) {
                rescan_();
            }
        });
}

void BatchController::batch_copy() {
    // Copy and delete check for a running batch before reading the selection, so no folder chooser
    // or question opens first.
    if (batch_running()) {
        return;
    }
    std::vector<BatchFile> files = selected_files(texts::kNothingToCopy);
    if (files.empty()) {
        return;
    }
    const std::optional<QString> folder =
        ctx_.dialogs.choose_folder(&ctx_.window, qstring(texts::kChooseCopyFolder));
    if (!folder) {
        return;
    }
    std::string error;
    // When conversion fails, the reason is prefixed with the folder as chosen, giving "<folder>:
    // <reason>".
    const std::optional<NativeString> into = typed_path(native_from_qstring(*folder), &error);
    std::optional<CopyPlan> planned;
    if (into) {
        // plan_copy consumes the list and, on failure, leaves its reason in the same `error`, so
        // both failures end in the one error box below.
        planned = plan_copy(std::move(files), *into, error);
    } else {
        error = folder->toStdString() + ": " + error;
    }
    if (!planned) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::copy_failed(error)));
        return;
    }
    // The user is asked about taken names only after a plan exists, with the count it found;
    // cancelling here starts nothing.
    const std::optional<TakenNames> taken = ask_about_taken_names(planned->taken_count());
    if (!taken) {
        return;
    }
    // Plan and outcome are shared by the worker and completion lambdas, so both live until the
    // later of the two is destroyed.
    const auto plan = std::make_shared<const CopyPlan>(std::move(*planned));
    const auto outcome = std::make_shared<CopyOutcome>();
    // The last field turns on byte counting: the window shows bytes done against the plan's total.
    const Shown shown{texts::kCopyWindow, plan->files.size(), bytes_of(plan->files), true};
    // The outcome is read on the UI thread once the worker has posted its end.
    start_batch(
        shown,
        [plan, outcome, taken = *taken](const BatchProgressSink& progress, std::stop_token stop) {
            *outcome = copy_files(*plan, taken, progress, stop);
            // Only the batch part travels back through the job; the full CopyOutcome stays in the
            // shared object for the report.
            return outcome->batch;
        },
        [this, plan, outcome, folder = folder->toStdString()](const BatchOutcome& batch) {
            // The error, the worker's own or an exception's message from broke_off, gets its own
            // box before the summary.
            if (batch.error) {
                ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                        qstring(texts::copy_failed(*batch.error)));
            }
            outcome->batch = batch;  // the worker's own, or what an exception left
            // The summary box follows even after an error, built from the whole outcome, the plan
            // and the folder text captured at the start.
            ctx_.dialogs.show_info(
                &ctx_.window, QStringLiteral("完成"),
                qstring(texts::copy_report(*outcome, *plan, plan->files.size(), folder)));
        });
}

std::optional<TakenNames> BatchController::ask_about_taken_names(std::size_t count) const {
    if (count == 0) {
        return TakenNames::skip;  // names that appear meanwhile are numbered
    }
    // The enum values are the buttons' indexes in the order passed below, with kSkip as the
    // default; any other result cancels the copy.
    enum Button { kReplace, kSkip, kCancel };
    const int pressed = ctx_.dialogs.ask_choice(
        &ctx_.window, qstring(texts::kNamesTakenTitle), qstring(texts::names_taken_question(count)),
        {qstring(texts::kReplaceTaken), qstring(texts::kSkipTaken), qstring(texts::kCancelBatch)},
        kSkip);
    switch (pressed) {
        case kReplace:
            return TakenNames::replace;
        case kSkip:
            return TakenNames::skip;
        default:
            return std::nullopt;
    }
}

void BatchController::batch_delete() {
    if (batch_running()) {
        return;
    }
    std::vector<BatchFile> files = selected_files(texts::kNothingToDelete);
    if (files.empty()) {
        return;
    }
    // A "no" returns before any file is touched.
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::confirm_batch_delete(files.size())))) {
        return;
    }
    // Shared so the completion can still see the list after the worker is done, to tell which
    // paths were deleted.
    const auto shared = std::make_shared<const std::vector<BatchFile>>(std::move(files));
    start_batch(
        {texts::kDeleteWindow, shared->size(), bytes_of(*shared), true},
        [shared, base = files_.scanned_folder()](const BatchProgressSink& progress,
                                                 std::stop_token stop) {
            // Deletion counts bytes as well, against the total of the selected sizes.
            return delete_files(base, *shared, progress, stop);
        },
        [this, shared](const BatchOutcome& outcome) {
            // The files done are the first ones: their rows and records go
            // together, the list otherwise staying as it was.
            const std::vector<NativeString> deleted = first_paths(*shared, outcome.done);
            files_.remove_rows_of(deleted);
            ctx_.state.files_data->remove_paths(deleted);
            ctx_.state.removals.files_deleted(deleted);
            report(outcome, shared->size(), texts::delete_failed,
                   texts::deleted_files(outcome.done));
        });
}

void BatchController::start_batch(const Shown& shown, Work work, Completion complete) {
    // The files done before an exception (out of memory at worst) still
    // count; the progress, reported on the worker, says how many they are.
    auto files_done = std::make_shared<std::size_t>(0);
    // broke_off can run after the work has thrown, so files_done lives in a shared_ptr held by
    // both lambdas.
    job_.start<BatchProgress, BatchOutcome>({
        .texts = {qstring(shown.window.title), qstring(shown.window.starting),
                  qstring(texts::kCancelBatch)},
        .work =
            [work = std::move(work), files_done](const auto& job) {
                // The sink records each count before forwarding it, so the last files_done
                // reported is what broke_off sees.
                return work(
                    [&](const BatchProgress& at) {
                        *files_done = at.files_done;
                        job.report(at);
                    },
                    job.stop);
            },
        .broke_off =
            [files_done](const std::exception& error) {
                // An exception becomes an outcome with the files counted so far, its message as
                // error, and not stopped; report then shows the error box and the caller's done
                // text.
                return BatchOutcome{*files_done, error.what(), false};
            },
        .show = [shown](QProgressDialog& window,
                        const BatchProgress& at) { show_batch_progress(window, shown, at); },
        .done = std::move(complete),
    });
}

// What the progress window shows of a batch: bytes where they are counted,
// files otherwise, and the name of the file in hand.
void BatchController::show_batch_progress(QProgressDialog& window, const Shown& shown,
                                          const BatchProgress& at) {
    // Bytes are used only when counted and non-zero, otherwise files over total, and a bar with no
    // files shows full. For example, 2 of 8 files without byte counting gives 0.25; byte counting
    // with 0 bytes also falls back to files.
    const double fraction =
        shown.counts_bytes && shown.bytes > 0
            ? static_cast<double>(at.bytes_done) / static_cast<double>(shown.bytes)
        : shown.files > 0 ? static_cast<double>(at.files_done) / static_cast<double>(shown.files)
                          : 1.0;
    const std::string line = shown.counts_bytes ? texts::batch_progress(at.files_done, shown.files,
                                                                        at.bytes_done, shown.bytes)
                                                : texts::batch_progress(at.files_done, shown.files);
    // The file line shows last_name of the current path, and stays blank when the worker reports
    // none.
    show_progress(window, fraction, qstring(line),
                  at.current.empty() ? QString() : display_qstring(last_name(at.current)));
}

void BatchController::report(const BatchOutcome& outcome, std::size_t total,
                             std::string (*failed)(std::string_view),
                             const std::string& done) const {
    if (outcome.error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(failed(*outcome.error)));
    }
    // total minus done is what was left: stopping a batch of 10 after 4 reports 4 done and 6 left.
    // A batch not stopped shows the caller's done text.
    const std::string text =
        outcome.stopped ? texts::batch_cancelled(outcome.done, total - outcome.done) : done;
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("完成"), qstring(text));
}

}  // namespace vantorel
