/*
 * Deletes the listed files one at a time beneath `root`, then tries each listed folder, checking
 * `stop` before every item so that a stop returns what was done so far. Progress is told before
 * each file, with the count of files already tried, failed ones included.
 */
#include "space/core/tree_deletion.h"

namespace vantorel {

TreeDeletionOutcome delete_listed_tree(const NativeString& root, const TreeDeletion& deletion,
                                       const TreeDeletionProgress& progress, std::stop_token stop) {
    TreeDeletionOutcome outcome;
    const FileTable& table = *deletion.table;
    std::size_t done = 0;
    for (const std::uint32_t file : deletion.files) {
        if (stop.stop_requested()) {
            outcome.stopped = true;
            return outcome;
        }
        NativeString path = table.path(file);
        if (progress) {
            progress(done, path);
        }
        // A non-empty error counts the file as failed; only the first error is kept.
        if (OpError error = delete_file_beneath(root, path)) {
            ++outcome.files_failed;
            if (!outcome.first_error) {
                outcome.first_error = std::move(error);
            }
        } else {
            outcome.deleted.push_back(file);
            outcome.deleted_files.push_back(std::move(path));
        }
        ++done;
    }
    for (const std::uint32_t folder : deletion.folders) {
        if (stop.stop_requested()) {
            outcome.stopped = true;
            return outcome;
        }
        NativeString path = table.folder_path(folder);
        // Any error here counts the folder as kept, as one still holding an unlisted or undeleted
        // file.
        if (remove_empty_folder_beneath(root, path)) {
            ++outcome.folders_kept;
        } else {
            outcome.removed_folders.push_back(std::move(path));
        }
    }
    return outcome;
}

}  // namespace vantorel
