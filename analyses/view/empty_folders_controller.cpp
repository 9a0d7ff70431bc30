#include "analyses/view/empty_folders_controller.h"

#include <utility>

#include "analyses/core/empty_folder_texts.h"
#include "analyses/core/empty_folders.h"
#include "platform/qt/native_qstring.h"
#include "ui/tab_index.h"

namespace vantorel {

EmptyFoldersController::EmptyFoldersController(const AppContext& context)
    : ctx_(context),
      removal_(context),
      view_(create_empty_folders_view(context.window.tab_page(kTabEmptyFolders), context.colors)) {
    QObject::connect(view_, &EmptyFoldersView::delete_requested, view_,
                     [this] { delete_empty_folders(); });
}

void EmptyFoldersController::find_empty_folders() {
    // The folder was checked when it was scanned, so it names no device.
    const std::optional<NativeString> root =
        ctx_.state.current_path ? typed_path(native_from_qstring(*ctx_.state.current_path))
                                : std::nullopt;
    if (!root) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kEmptyFoldersNeedFolder));
        return;
    }
    ctx_.set_status(qstring(texts::kEmptyFolderSearchStarted));
    announce_ = true;
    start_search(*root);
}

void EmptyFoldersController::refresh_shown_list() {
    if (shown_) {
        start_search(folders_->root());
    }
}

void EmptyFoldersController::start_search(NativeString root) {
    search_stop_.request_stop();
    search_stop_ = std::stop_source();
    // The ticket is taken here, before the worker starts: the search this
    // one stops is no longer the latest when its completion arrives, so its
    // part of a list is never shown as the whole.
    const EmptyFolderList::Ticket search = folders_->start_search(root);
    ctx_.jobs.run<void>({
        .own_stop = search_stop_.get_token(),
        .work =
            [root = std::move(root), folders = folders_, search](const JobContext& job) {
                _find_empty_folders_thread(root, *folders, search, job);
            },
        // Out of memory at worst: what was found so far is still shown.
        .done = [this, search] { _empty_folders_complete(search); },
    });
}

// On the worker: what it finds goes into the list under its ticket as it
// goes; the list is kept alive by the job's own handle.
void EmptyFoldersController::_find_empty_folders_thread(const NativeString& root,
                                                        EmptyFolderList& folders,
                                                        EmptyFolderList::Ticket search,
                                                        const JobContext& job) {
    search_empty_folders(
        root, [&](NativeString folder) { folders.append(search, std::move(folder)); }, job.stop);
}

void EmptyFoldersController::_empty_folders_complete(EmptyFolderList::Ticket search) {
    const EmptyFolderList& list = *folders_;
    if (!list.is_latest(search)) {
        return;  // a later search has emptied the list; its completion shows it
    }
    // A refresh replaces the list alone, unless the user's own search was
    // overtaken by it.
    const bool announce = std::exchange(announce_, false);
    shown_ = true;
    const std::vector<NativeString> folders = list.snapshot();
    if (folders.empty()) {
        view_->show_text(qstring(texts::kNoEmptyFolders));
        if (announce) {
            ctx_.set_status(qstring(texts::kNoEmptyFolders));
        }
        return;
    }
    std::string text;
    for (const NativeString& folder : folders) {
        text += texts::empty_folder_entry(display_text(folder));
    }
    view_->show_text(qstring(text));
    if (announce) {
        ctx_.set_status(qstring(texts::empty_folders_found(folders.size())));
        ctx_.select_tab(kTabEmptyFolders);
    }
}

void EmptyFoldersController::delete_empty_folders() {
    if (removal_.running()) {
        return;  // a second press before the progress window shows
    }
    const std::vector<NativeString> folders = folders_->snapshot();
    if (folders.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kNoEmptyFoldersToDelete));
        return;
    }
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::confirm_delete_empty_folders(folders.size())))) {
        return;
    }
    removal_.start(folders_->root(), folders, [this](const std::vector<NativeString>& removed) {
        ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("完成"),
                               qstring(texts::empty_folders_deleted(removed.size())));
        find_empty_folders();
    });
}

}  // namespace vantorel
