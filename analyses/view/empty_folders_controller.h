#pragma once
// "☰ 空文件夹" and "🗑️ 删除所有空文件夹": finding the empty folders below the
// current folder on a worker thread, listing them in tab 3, removing them on
// another behind a progress window.

#include "analyses/core/empty_folder_list.h"
#include "analyses/view/empty_folders_view.h"
#include "analyses/view/folder_removal.h"
#include "ui/app_context.h"

namespace vantorel {

class EmptyFoldersController {
public:
    // Builds the view in the empty-folder tab and wires its delete button.
    explicit EmptyFoldersController(const AppContext& context);

    void find_empty_folders();
    void delete_empty_folders();
    // Once a search has been shown, searches its folder again after files or
    // folders there were removed elsewhere: the list is replaced where it
    // stands, the status line and the selected tab stay as they are.
    void refresh_shown_list();

    // How many empty folders the last search found.
    std::size_t folder_count() const { return folders_->size(); }

private:
    static void _find_empty_folders_thread(const NativeString& root, EmptyFolderList& folders,
                                           EmptyFolderList::Ticket search, const JobContext& job);
    void _empty_folders_complete(EmptyFolderList::Ticket search);
    void start_search(NativeString root);

    const AppContext& ctx_;
    // The folders of the last search; written by its worker.
    const std::shared_ptr<EmptyFolderList> folders_ = std::make_shared<EmptyFolderList>();
    FolderRemoval removal_;
    // Of the latest search: a new one stops the one before, whose list it
    // replaces anyway (every delete elsewhere starts one).
    std::stop_source search_stop_;
    EmptyFoldersView* view_;  // owned by its tab
    bool shown_ = false;      // a search has completed and filled the list
    bool announce_ = false;   // the user started a search since the last completion
};

}  // namespace vantorel
