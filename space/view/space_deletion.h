#pragma once
// "删除文件夹" and deleting several rows of the space tab at once: asks
// with the number of files and their bytes, deletes on a worker behind a
// progress window with "停止", then tells every view what went.

#include <QProgressDialog>
#include <memory>
#include <vector>

#include "space/core/tree_deletion.h"
#include "space/view/folder_tree_model.h"
#include "ui/app_context.h"
#include "ui/progress_job.h"

namespace vantorel {

class SpaceDeletion {
public:
    using Node = FolderTreeModel::Node;

    explicit SpaceDeletion(const AppContext& context) : ctx_(context), job_(context) {}

    // The files and folders below `nodes` (folders with everything the scan
    // listed in them), once the user agrees. A top folder is never deleted.
    void delete_nodes(std::shared_ptr<const FolderTotals> totals, const std::vector<Node>& nodes);
    bool running() const { return job_.running(); }
    QProgressDialog* progress() const { return job_.window(); }

private:
    void _delete_complete(const TreeDeletionOutcome& outcome);

    const AppContext& ctx_;
    ProgressJob job_;
    std::shared_ptr<const FolderTotals> totals_;  // of the deletion under way
};

}  // namespace vantorel
