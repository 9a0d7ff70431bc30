#include "duplicates/view/duplicates_controller.h"

#include <QAction>
#include <QFrame>
#include <thread>

#include "app/tab_index.h"
#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/file_ops.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

// Turns the search's progress into posted progress rows and status texts.
class PostedProgress final : public SearchProgress {
public:
    using Show = std::function<void(QString row, QString detail, QString status)>;
    PostedProgress(UiQueue::Poster post, Show show)
        : post_(std::move(post)), show_(std::move(show)) {}

    void step_started(SearchStep step, std::size_t total) override {
        if (step == SearchStep::sizes) {
            post({}, {}, qstring(texts::kSizeStepStatus));
        } else {
            post(qstring(texts::step_started_row(step)),
                 qstring(texts::step_started_detail(step, total)),
                 qstring(texts::step_started_status(step, total)));
        }
    }
    void step_progress(SearchStep step, std::size_t done, std::size_t count,
                       double elapsed) override {
        const texts::ProgressTexts shown = texts::progress_texts(step, done, count, elapsed);
        post(qstring(shown.row), qstring(shown.detail), qstring(shown.status));
    }

private:
    // An empty row leaves the list as it is and sets only the status.
    void post(QString row, QString detail, QString status) {
        post_([show = show_, row, detail, status] { show(row, detail, status); });
    }

    UiQueue::Poster post_;
    Show show_;
};

}  // namespace

DuplicatesController::DuplicatesController(const AppContext& context)
    : ctx_(context),
      view_(new DuplicatesView(context.colors, context.window.tabs[kTabDuplicates])) {
    QObject::connect(view_->delete_action, &QAction::triggered, view_,
                     [this] { delete_selected_duplicate(); });
    QObject::connect(view_->open_location_action, &QAction::triggered, view_,
                     [this] { open_selected_duplicate_location(); });
}

void DuplicatesController::find_duplicates() {
    if (ctx_.state.files_data->empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"), qstring(texts::kScanFirst));
        return;
    }
    ctx_.state.duplicates.clear();
    search_root_ = ctx_.state.files_data->root();
    ctx_.set_status(qstring(texts::kFindStarted));
    view_->update_progress_tree(qstring(texts::kSearchingRow));
    ctx_.select_tab(kTabDuplicates);
    std::thread(_find_duplicates_thread, ctx_.state.files_data, ctx_.ui.poster(), this, ctx_.stop)
        .detach();
}

void DuplicatesController::_find_duplicates_thread(std::shared_ptr<const Catalogue> catalogue,
                                                   UiQueue::Poster post, DuplicatesController* self,
                                                   std::stop_token stop) {
    PostedProgress progress(post, [self](QString row, QString detail, QString status) {
        if (!row.isEmpty()) {
            self->view_->update_progress_tree(row, detail);
        }
        self->ctx_.set_status(status);
    });
    try {
        SearchOutcome outcome = search_duplicates(catalogue->snapshot(), progress, stop);
        if (outcome.stopped) {
            return;  // the application is going away
        }
        if (outcome.candidates == 0) {
            post([self] { self->_show_no_duplicates(); });
            return;
        }
        auto groups = std::make_shared<DuplicateGroups>(std::move(outcome.groups));
        post([self, groups] { self->_find_complete(std::move(*groups)); });
    } catch (const std::exception& error) {
        post([self, text = qstring(texts::find_failed(error.what()))] {
            self->ctx_.dialogs.show_error(&self->ctx_.window, QStringLiteral("错误"), text);
        });
        post([self] { self->ctx_.set_status(qstring(texts::kFindFailedStatus)); });
    }
}

void DuplicatesController::_find_complete(DuplicateGroups groups) {
    ctx_.state.duplicates = std::move(groups);
    view_->update_duplicates_view(ctx_.state.duplicates);
    ctx_.set_status(qstring(texts::search_result(ctx_.state.duplicates)));
}

void DuplicatesController::_show_no_duplicates() {
    ctx_.state.duplicates.clear();
    view_->update_duplicates_view(ctx_.state.duplicates);
    ctx_.set_status(qstring(texts::kNoDuplicates));
}

void DuplicatesController::delete_selected_duplicate() {
    const std::optional<DuplicateMember> member = view_->selected_member();
    if (!member) {
        return;
    }
    const FileRecord& record = *member->record;
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::confirm_delete_duplicate(record)),
                                 QuestionIcon::warning)) {
        return;
    }
    // The groups are a snapshot: make sure another copy still holds the
    // content before deleting this one.
    const auto group =
        std::ranges::find(ctx_.state.duplicates, member->hash, &DuplicateGroup::hash);
    const DuplicateGroup alone{member->hash, {member->record}};
    OpError error =
        check_duplicate_delete(group != ctx_.state.duplicates.end() ? *group : alone, record);
    if (!error) {
        error = delete_file_beneath(search_root_, record.path);
    }
    if (error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("删除失败"),
                                qstring(texts::delete_failed(*error)));
        return;
    }
    remove_duplicate_member(ctx_.state.duplicates, member->hash, record.path);
    view_->update_duplicates_view(ctx_.state.duplicates);
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("删除成功"),
                           qstring(texts::deleted_file(record)));
    ctx_.set_status(qstring(texts::deleted_status(record)));
}

void DuplicatesController::open_selected_duplicate_location() {
    const std::optional<DuplicateMember> member = view_->selected_member();
    if (!member) {
        return;
    }
    ctx_.shell.reveal(member->record->path, view_, [this](const std::string& error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::reveal_failed(error)));
    });
}

}  // namespace vantorel
