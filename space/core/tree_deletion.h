#pragma once
// Deleting what a scan listed below chosen folders ("删除文件夹", and several
// rows deleted at once): the files the user was told of, through the
// guarded delete, then each folder that is left empty, deepest first. What
// was not listed (a file that arrived since the scan, a link to a folder)
// is never touched: its folder stays, and the outcome says so.

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "catalogue/core/file_table.h"
#include "platform/file_ops.h"

namespace vantorel {

struct TreeDeletion {
    std::shared_ptr<const FileTable> table;
    std::vector<std::uint32_t> files;    // in the table
    std::vector<std::uint32_t> folders;  // in the table, each after its subfolders
};

struct TreeDeletionOutcome {
    std::vector<std::uint32_t> deleted;  // files of the table, in the order deleted
    std::vector<NativeString> deleted_files;
    std::vector<NativeString> removed_folders;
    std::size_t files_failed = 0;
    std::size_t folders_kept = 0;  // still holding something
    OpError first_error;           // of a file
    bool stopped = false;
};

// Told how many of the files are done, and the one in hand.
using TreeDeletionProgress = std::function<void(std::size_t done, const NativeString& current)>;

// Deletes the files of `deletion` below `root`, then removes the folders
// that are empty, until `stop` is requested (after the file in hand).
TreeDeletionOutcome delete_listed_tree(const NativeString& root, const TreeDeletion& deletion,
                                       const TreeDeletionProgress& progress, std::stop_token stop);

}  // namespace vantorel
