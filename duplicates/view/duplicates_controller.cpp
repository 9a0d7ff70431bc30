#include "duplicates/view/duplicates_controller.h"

#include <chrono>
#include <functional>

#include "analyses/core/emptied_folders.h"
#include "analyses/core/empty_folder_texts.h"
#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/file_ops.h"
#include "platform/qt/native_qstring.h"
#include "ui/progress_window.h"
#include "ui/tab_index.h"

namespace vantorel {
namespace {

using Post = std::function<void(std::function<void()>)>;

// Turns the search's progress into posted progress rows and status texts.
class PostedProgress final : public SearchProgress {
public:
    using Show = std::function<void(QString row, QString detail, QString status)>;
    PostedProgress(Post post, Show show) : post_(std::move(post)), show_(std::move(show)) {}

    void step_started(SearchStep step, std::size_t total) override {
        if (step == SearchStep::sizes) {
            post({}, {}, qstring(texts::kSizeStepStatus));
        } else {
            post(qstring(texts::step_started_row(step)),
                 qstring(texts::step_started_detail(step, total)),
                 qstring(texts::step_started_status(step, total)));
        }
    }
    void step_progress(const StepProgress& at) override {
        const texts::ProgressTexts shown = texts::progress_texts(at);
        post(qstring(shown.row), qstring(shown.detail), qstring(shown.status));
    }

private:
    // An empty row leaves the list as it is and sets only the status.
    void post(QString row, QString detail, QString status) {
        post_([show = show_, row, detail, status] { show(row, detail, status); });
    }

    Post post_;
    Show show_;
};

}  // namespace

DuplicatesController::DuplicatesController(const AppContext& context,
                                           std::function<void()> removed_from_disk)
    : ctx_(context),
      removed_from_disk_(std::move(removed_from_disk)),
      emptied_offer_(context),
      view_(new DuplicatesView(context.colors, context.window.tab_page(kTabDuplicates))),
      delete_job_(context) {
    QObject::connect(view_, &DuplicatesView::delete_requested, view_,
                     [this] { delete_selected_duplicate(); });
    QObject::connect(view_, &DuplicatesView::open_location_requested, view_,
                     [this] { open_selected_duplicate_location(); });
    QObject::connect(view_, &DuplicatesView::delete_chosen_requested, view_,
                     [this] { delete_chosen_duplicates(); });
    QObject::connect(view_, &DuplicatesView::stop_clicked, view_, [this] { cancel_search(); });
    // Files deleted in other tabs leave the groups too; its own deletes
    // have left them before they are announced.
    QObject::connect(&ctx_.state.removals, &FileRemovals::files_gone, view_,
                     [this](const std::vector<NativeString>& paths) {
                         if (!searching_ && remove_member_paths(groups_, paths) > 0) {
                             view_->update_duplicates_view(groups_);
                         }
                     });
}

void DuplicatesController::find_duplicates() {
    if (ctx_.state.files_data->empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"), qstring(texts::kScanFirst));
        return;
    }
    search_stop_.request_stop();  // the search before, if it still runs
    search_stop_ = std::stop_source();
    searching_ = true;
    groups_.clear();
    search_root_ = ctx_.state.files_data->root();
    ctx_.set_status(qstring(texts::kFindStarted));
    view_->update_progress_tree(qstring(texts::kSearchingRow));
    ctx_.select_tab(kTabDuplicates);
    const std::uint64_t search = ++search_;
    ctx_.jobs.run<SearchEnd>({
        .own_stop = search_stop_.get_token(),
        .work =
            [this, catalogue = ctx_.state.files_data, search](const JobContext& job) {
                return _find_duplicates_thread(*catalogue, search, job);
            },
        .broke_off =
            [](const std::exception& error) {
                return SearchEnd{{}, error.what()};
            },
        .done =
            [this, search](SearchEnd& end) {
                if (search_ == search) {  // else a later search has started since
                    _search_ended(end);
                }
            },
    });
}

void DuplicatesController::stop_search() {
    if (!searching_) {
        return;
    }
    search_stop_.request_stop();
    ++search_;
    searching_ = false;
    view_->show_waiting();
}

void DuplicatesController::cancel_search() {
    if (!searching_) {
        return;
    }
    stop_search();
    view_->show_stopped();
    ctx_.set_status(qstring(texts::kSearchStopped));
}

// On the worker: searches a snapshot of the catalogue, its progress posted
// to the UI thread and shown only while this is still the latest search.
DuplicatesController::SearchEnd DuplicatesController::_find_duplicates_thread(
    const Catalogue& catalogue, std::uint64_t search, const JobContext& job) {
    const Post post_current = [this, post = job.post, search](std::function<void()> task) {
        post([this, search, task = std::move(task)] {
            if (search_ == search) {
                task();
            }
        });
    };
    PostedProgress progress(post_current, [this](QString row, QString detail, QString status) {
        if (!row.isEmpty()) {
            view_->update_progress_tree(row, detail);
        }
        ctx_.set_status(status);
    });
    return {search_duplicates(catalogue.snapshot(), progress, job.stop,
                              {.search_tag = static_cast<std::uint32_t>(search)}),
            {}};
}

void DuplicatesController::_search_ended(SearchEnd& end) {
    if (end.failure) {
        _find_failed(qstring(texts::find_failed(*end.failure)));
    } else if (end.outcome.stopped) {
        return;  // the application is going away
    } else if (end.outcome.candidates == 0) {
        _show_no_duplicates();
    } else {
        _find_complete(std::move(end.outcome.groups), end.outcome.unreadable.count);
    }
}

void DuplicatesController::_find_complete(DuplicateGroups groups, std::size_t unreadable) {
    searching_ = false;
    groups_ = std::move(groups);
    view_->update_duplicates_view(groups_);
    std::string status = texts::search_result(groups_);
    if (unreadable > 0) {
        status += " · " + texts::unreadable_files(unreadable);
    }
    ctx_.set_status(qstring(status));
}

void DuplicatesController::_show_no_duplicates() {
    searching_ = false;
    groups_.clear();
    view_->update_duplicates_view(groups_);
    ctx_.set_status(qstring(texts::kNoDuplicates));
}

void DuplicatesController::_find_failed(const QString& text) {
    searching_ = false;
    view_->show_failed();  // no progress row, and no "停止" that stops nothing
    ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"), text);
    ctx_.set_status(qstring(texts::kFindFailedStatus));
}

void DuplicatesController::delete_selected_duplicate() {
    const std::optional<DuplicateMember> member = view_->selected_member();
    if (!member || checking_ || deleting_) {
        return;
    }
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::confirm_delete_duplicate(*member->record)),
                                 QuestionIcon::warning)) {
        return;
    }
    // The groups are a snapshot: another copy must still hold the content
    // when this one goes. The files' status shows it at once when neither
    // has changed since the search; otherwise their bytes are compared, which
    // for large files takes a while, on a worker.
    const auto group = std::ranges::find(groups_, member->group_id, &DuplicateGroup::id);
    DuplicateGroup members =
        group != groups_.end() ? *group : DuplicateGroup{member->group_id, {member->record}, {}};
    if (unchanged_since_search(members, *member->record)) {
        finish_delete(*member, delete_duplicate_member(search_root_, members, *member));
        return;
    }
    check_then_delete(*member, std::move(members));
}

void DuplicatesController::check_then_delete(const DuplicateMember& member, DuplicateGroup group) {
    set_checking(true);
    ctx_.jobs.run<OpError>({
        .kind = JobKind::changes_files,
        .work =
            [root = search_root_, group = std::move(group), member](const JobContext& job) {
                return delete_duplicate_member(root, group, member, job.stop);
            },
        .broke_off = [](const std::exception& error) -> OpError { return error.what(); },
        .done =
            [this, member](OpError& error) {
                set_checking(false);
                finish_delete(member, error);
            },
    });
}

// Reports the delete of one member, made or refused.
void DuplicatesController::finish_delete(const DuplicateMember& member, const OpError& error) {
    const FileRecord& record = *member.record;
    if (error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("删除失败"),
                                qstring(texts::delete_failed(*error)));
        return;
    }
    remove_duplicate_member(groups_, member.group_id, record.path());
    ctx_.state.removals.files_deleted({record.path()});
    if (!searching_) {  // a search started meanwhile owns the list
        view_->update_duplicates_view(groups_);
    }
    ctx_.set_status(qstring(texts::deleted_status(record)));
    // The folder above the file, and those above it: a few listings at most.
    report_delete(QStringLiteral("删除成功"), texts::deleted_file(record),
                  emptied_folders({member.record}));
}

void DuplicatesController::report_delete(const QString& title, const std::string& report,
                                         std::vector<NativeString> emptied) {
    deleting_ = true;
    emptied_offer_.offer(search_root_, std::move(emptied),
                         [this, title, report](std::optional<std::size_t> removed) {
                             deleting_ = false;
                             ctx_.dialogs.show_info(
                                 &ctx_.window, title,
                                 qstring(texts::with_empty_folders_deleted(report, removed)));
                             if (removed_from_disk_) {
                                 removed_from_disk_();
                             }
                         });
}

// While a check reads, the window shows it is busy and takes no other
// delete; the confirmation was given already and is not asked again.
void DuplicatesController::set_checking(bool checking) {
    checking_ = checking;
    view_->set_delete_available(!checking);
    if (checking) {
        ctx_.window.setCursor(Qt::BusyCursor);
        ctx_.set_status(qstring(texts::kCheckingCopy));
    } else {
        ctx_.window.unsetCursor();
    }
}

void DuplicatesController::delete_chosen_duplicates() {
    if (checking_ || deleting_) {
        return;
    }
    std::vector<DuplicateMember> chosen = view_->chosen_members();
    if (chosen.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kNothingChosen));
        return;
    }
    std::uint64_t bytes = 0;
    for (const DuplicateMember& member : chosen) {
        bytes += member.record->size;
    }
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::confirm_delete_chosen(chosen.size(), bytes)),
                                 QuestionIcon::warning)) {
        return;
    }
    deleting_ = true;
    // The worker checks each member against its own copy of the groups;
    // the groups shown change only as it posts what went.
    delete_job_.start<DeleteProgress, BulkDeleteEnd>({
        .texts = {QStringLiteral("删除文件"), QStringLiteral("正在删除..."),
                  QStringLiteral("停止")},
        .work =
            [this, root = search_root_, groups = groups_, chosen = std::move(chosen)](
                const auto& job) { return _delete_duplicates_thread(root, groups, chosen, job); },
        .broke_off =
            [](const std::exception&) {
                // Out of memory at worst: what went has been posted; the
                // rest is reported as left.
                BulkDeleteEnd end;
                end.outcome.stopped = true;
                return end;
            },
        .show =
            [](QProgressDialog& window, const DeleteProgress& at) {
                show_batch_progress(window, at.done, at.total, {}, at.name);
            },
        .done = [this](BulkDeleteEnd& end) { _delete_chosen_complete(end.outcome, end.emptied); },
    });
}

// On the worker. The deletes reach the list a few times a second, not one
// by one: a list of many groups is rebuilt each time.
DuplicatesController::BulkDeleteEnd DuplicatesController::_delete_duplicates_thread(
    const NativeString& root, const DuplicateGroups& groups,
    const std::vector<DuplicateMember>& chosen, const ProgressJobContext<DeleteProgress>& job) {
    const BulkDeleteSink progress = [&](const BulkDeleteProgress& at) {
        job.report({at.done, at.total, display_qstring(at.current->native_name())});
    };
    std::vector<DuplicateMember> deleted;
    auto last_shown = std::chrono::steady_clock::now();
    const auto show_deleted = [&] {
        job.post([this, batch = std::move(deleted)] { _show_deleted(batch); });
        deleted.clear();
        last_shown = std::chrono::steady_clock::now();
    };
    const BulkDeleteResultSink after_each = [&](const DuplicateMember& member,
                                                const OpError& skipped) {
        if (!skipped) {
            deleted.push_back(member);
        }
        if (std::chrono::steady_clock::now() - last_shown >= std::chrono::milliseconds(250)) {
            show_deleted();
        }
    };
    BulkDeleteEnd end;
    end.outcome = delete_duplicate_members(root, groups, chosen, progress, job.stop, after_each);
    show_deleted();
    // Which folders are left empty is read here: each takes a listing.
    try {
        end.emptied = emptied_folders(records_of(end.outcome.deleted));
    } catch (const std::exception&) {
        end.emptied.clear();  // out of memory at worst: nothing is offered
    }
    return end;
}

void DuplicatesController::_show_deleted(const std::vector<DuplicateMember>& deleted) {
    if (deleted.empty()) {
        return;
    }
    remove_deleted_members(groups_, deleted);
    std::vector<NativeString> paths;
    for (const DuplicateMember& member : deleted) {
        paths.push_back(member.record->path());
    }
    ctx_.state.removals.files_deleted(paths);
    if (!searching_) {  // a search started meanwhile owns the list
        view_->update_duplicates_view(groups_);
    }
}

// Every delete has reached the list by now: they were posted before this.
void DuplicatesController::_delete_chosen_complete(const BulkDeleteOutcome& outcome,
                                                   const std::vector<NativeString>& emptied) {
    ctx_.set_status(qstring(texts::deleted_files(outcome.deleted.size(), outcome.bytes_freed)));
    report_delete(QStringLiteral("完成"), texts::bulk_delete_report(outcome), emptied);
}

void DuplicatesController::open_selected_duplicate_location() {
    const std::optional<DuplicateMember> member = view_->selected_member();
    if (!member) {
        return;
    }
    ctx_.shell.reveal(member->record->path(), view_, [this](const std::string& error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::reveal_failed(error)));
    });
}

}  // namespace vantorel
