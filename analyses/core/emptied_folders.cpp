#include "analyses/core/emptied_folders.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/folder_walk.h"

namespace vantorel {
namespace {

// Highest number first: a folder's number is above its parent's, so every
// folder comes before the folders holding it.
using FoldersUpwards = std::set<std::uint32_t, std::greater<>>;

// The folders holding the files, and the folders above them, below the top.
FoldersUpwards folders_holding(const FileTable& table, const std::vector<std::uint32_t>& files) {
    FoldersUpwards folders;
    for (const std::uint32_t file : files) {
        std::uint32_t at = table.folder(file);
        for (; table.parent_folder(at) != FileTable::kTop; at = table.parent_folder(at)) {
            if (!folders.insert(at).second) {
                break;  // the folders above it are in already
            }
        }
    }
    return folders;
}

void add_emptied(const FileTable& table, const FoldersUpwards& folders,
                 std::vector<NativeString>& emptied) {
    // For each folder, the names of its folders found emptied so far.
    std::unordered_map<std::uint32_t, std::unordered_set<NativeString>> emptied_in;
    for (const std::uint32_t folder : folders) {
        NativeString path = table.folder_path(folder);
        const std::optional<std::vector<FolderEntry>> entries = list_folder(path);
        if (!entries) {
            continue;
        }
        const std::unordered_set<NativeString>& empty_below = emptied_in[folder];
        const bool empty = std::ranges::all_of(*entries, [&](const FolderEntry& entry) {
            return entry.kind == EntryKind::folder && empty_below.contains(entry.name);
        });
        if (empty) {
            emptied.push_back(std::move(path));
            emptied_in[table.parent_folder(folder)].emplace(table.folder_name(folder));
        }
    }
}

}  // namespace

std::vector<NativeString> emptied_folders(const std::vector<RecordPtr>& deleted) {
    // The groups of one search share one table; records of several are
    // taken table by table.
    std::map<const FileTable*, std::vector<std::uint32_t>> files_of;
    for (const RecordPtr& record : deleted) {
        files_of[record.table().get()].push_back(record.index());
    }
    std::vector<NativeString> emptied;
    for (const auto& [table, files] : files_of) {
        add_emptied(*table, folders_holding(*table, files), emptied);
    }
    return emptied;
}

}  // namespace vantorel
