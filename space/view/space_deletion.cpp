/*
 * Turns the rows chosen in the space tab into a list of files and folders to delete, asks the user
 * to agree with the count of files and their apparent bytes, and runs the deletion on a progress
 * job. listed_below builds the TreeDeletion from the totals' table. delete_nodes holds the totals
 * from the moment the user agrees until _delete_complete, which prices the deleted files with
 * them, lets them go, passes what went to the shared removals and shows the report.
 */
#include "space/view/space_deletion.h"

#include <unordered_set>

#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"

namespace vantorel {
namespace {

// This is what the worker reports as it goes: how many items are done, and the last name of the
// path it reached.
struct DeletionProgress {
    std::size_t done;
    QString name;
};

// The files and folders of `nodes`: a folder's files and subfolders with
// it, each folder after those below it, nothing twice.
TreeDeletion listed_below(const FolderTotals& totals,
                          const std::vector<FolderTreeModel::Node>& nodes) {
    const FileTable& table = totals.table();
    // Only chosen folders that have a parent go in. A top folder is skipped here, and since the
    // file loop takes files only, nothing under a chosen top folder is listed.
    std::unordered_set<std::uint32_t> chosen;
    for (const auto& node : nodes) {
        if (node.is_folder && table.parent_folder(node.index) != FileTable::kTop) {
            chosen.insert(node.index);
        }
    }
    // Walks from `folder` up through its parents to the top. It is true when any folder on the way
    // was chosen, which keeps an item under a chosen folder from being listed a second time.
    const auto within_chosen = [&](std::uint32_t folder) {
        for (std::uint32_t at = folder; at != FileTable::kTop; at = table.parent_folder(at)) {
            if (chosen.contains(at)) {
                return true;
            }
        }
        return false;
    };
    TreeDeletion deletion{totals.shared_table(), {}, {}};
    // A file chosen alone is listed unless a chosen folder holds it or the totals have already
    // taken it off.
    for (const auto& node : nodes) {
        if (!node.is_folder && !within_chosen(table.folder(node.index)) &&
            !totals.is_removed_file(node.index)) {
            deletion.files.push_back(node.index);
        }
    }
    // A chosen folder lying inside another chosen folder is skipped. For example, choosing a and
    // a/b lists a/b once, as part of a.
    for (const std::uint32_t top : chosen) {
        if (table.parent_folder(top) != FileTable::kTop &&
            within_chosen(table.parent_folder(top))) {
            continue;  // deleted with a chosen folder above it
        }
        // Pre-order on a stack, then reversed: every folder after its own.
        std::vector<std::uint32_t> pending{top};
        // pending is used as a stack, so each folder enters `folders` before its subfolders.
        // Reversing the order turns a, a/b, a/b/c into a/b/c, a/b, a, so each folder comes after
        // everything below it.
        std::vector<std::uint32_t> folders;
        while (!pending.empty()) {
            const std::uint32_t folder = pending.back();
            pending.pop_back();
            folders.push_back(folder);
            totals.visit_files(folder, [&](std::uint32_t file) { deletion.files.push_back(file); });
            const auto below = totals.subfolders(folder);
            pending.insert(pending.end(), below.begin(), below.end());
        }
        deletion.folders.insert(deletion.folders.end(), folders.rbegin(), folders.rend());
    }
    return deletion;
}

// Sums the apparent sizes of the listed files. The result is used both for the question and for
// the report.
std::uint64_t bytes_of(const FolderTotals& totals, const std::vector<std::uint32_t>& files) {
    std::uint64_t bytes = 0;
    for (const std::uint32_t file : files) {
        bytes += totals.file_amount(file, SpaceMeasure::apparent);
    }
    return bytes;
}

}  // namespace

void SpaceDeletion::delete_nodes(std::shared_ptr<const FolderTotals> totals,
                                 const std::vector<Node>& nodes) {
    // A new deletion is not started while one is running, and without totals there is nothing to
    // list.
    if (job_.running() || !totals) {
        return;
    }
    TreeDeletion deletion = listed_below(*totals, nodes);
    // When nothing is left, for example when only top folders were chosen or every chosen file was
    // already removed, no question is asked.
    if (deletion.files.empty() && deletion.folders.empty()) {
        return;
    }
    const std::uint64_t bytes = bytes_of(*totals, deletion.files);
    const FileTable& table = totals->table();
    // A single folder is asked about by its name. Anything else is asked about with the number of
    // rows chosen.
    const std::string question =
        nodes.size() == 1 && nodes.front().is_folder
            ? texts::confirm_folder_delete(display_text(table.folder_name(nodes.front().index)),
                                           deletion.files.size(), bytes)
            : texts::confirm_rows_delete(nodes.size(), deletion.files.size(), bytes);
    if (!ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"), qstring(question))) {
        return;
    }
    // The totals are held only once the user agrees, so that _delete_complete can price what went
    // against the same table.
    totals_ = std::move(totals);
    // The count is captured by value for the show callback, because `deletion` is moved into the
    // worker.
    const std::size_t total_files = deletion.files.size();
    job_.start<DeletionProgress, TreeDeletionOutcome>({
        .texts = {qstring(texts::kDeleteFolderTitle), qstring(texts::kDeleting),
                  qstring(texts::kStopDeleting)},
        .work =
            [root = ctx_.state.files_data->root(),
             deletion = std::move(deletion)](const auto& job) {
                // The worker gets the root and the moved list of its own. Each step reports the
                // count done and the last part of the path, and job.stop lets "停止" break the work
                // off.
                return delete_listed_tree(
                    root, deletion,
                    [&](std::size_t done, const NativeString& path) {
                        job.report({done, display_qstring(last_name(path))});
                    },
                    job.stop);
            },
        .broke_off =
            [](const std::exception& error) {
                // An exception from the work becomes an outcome that holds only the error's
                // message.
                TreeDeletionOutcome outcome;
                outcome.first_error = error.what();  // out of memory at worst
                return outcome;
            },
        .show =
            [total_files](QProgressDialog& window, const DeletionProgress& at) {
                show_batch_progress(window, at.done, total_files, {}, at.name);
            },
        .done = [this](TreeDeletionOutcome& outcome) { _delete_complete(outcome); },
    });
}

void SpaceDeletion::_delete_complete(const TreeDeletionOutcome& outcome) {
    // The bytes are read from the held totals before these are let go.
    const std::uint64_t bytes = bytes_of(*totals_, outcome.deleted);
    totals_.reset();
    // The deleted files and removed folders are handed to the shared removals.
    ctx_.state.removals.files_deleted(outcome.deleted_files);
    ctx_.state.removals.folders_removed(outcome.removed_folders);
    const std::string report = texts::tree_deleted(
        outcome.deleted_files.size(), outcome.removed_folders.size(), bytes, outcome.stopped,
        outcome.files_failed, outcome.first_error.value_or(""), outcome.folders_kept);
    // The status bar gets the report's first line only, and the dialog gets the whole report.
    ctx_.set_status(qstring(report.substr(0, report.find('\n'))));
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("完成"), qstring(report));
}

}  // namespace vantorel
