#pragma once
// "删除文件夹" and deleting several rows of the space tab at once: asks
// with the number of files and their bytes, deletes on a worker behind a
// progress window with "停止", then tells every view what went.

#include <QPointer>
#include <QProgressDialog>
#include <memory>
#include <stop_token>
#include <vector>

#include "space/core/tree_deletion.h"
#include "space/view/folder_tree_model.h"
#include "ui/app_context.h"

namespace vantorel {

class SpaceDeletion {
public:
    using Node = FolderTreeModel::Node;

    explicit SpaceDeletion(const AppContext& context) : ctx_(context) {}

    // The files and folders below `nodes` (folders with everything the scan
    // listed in them), once the user agrees. A top folder is never deleted.
    void delete_nodes(std::shared_ptr<const FolderTotals> totals, const std::vector<Node>& nodes);
    bool running() const { return running_; }
    QProgressDialog* progress() const { return progress_; }

private:
    static void _delete_thread(NativeString root, TreeDeletion deletion, UiQueue::Poster post,
                               SpaceDeletion* self, std::shared_ptr<std::stop_source> cancel,
                               std::stop_token app_stop);
    void _show_progress(std::size_t done, const QString& name);
    void _delete_complete(const TreeDeletionOutcome& outcome);

    const AppContext& ctx_;
    QPointer<QProgressDialog> progress_;
    std::shared_ptr<const FolderTotals> totals_;  // of the deletion under way
    std::size_t total_files_ = 0;
    bool running_ = false;
};

}  // namespace vantorel
