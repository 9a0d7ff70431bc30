#include "analyses/core/empty_folders.h"

#include "platform/file_ops.h"
#include "platform/folder_walk.h"

namespace vantorel {
namespace {

// A folder on the walk's stack: its subfolders as listed on the way down,
// and the next one to walk into.
struct OpenFolder {
    NativeString path;
    std::vector<FolderEntry> subfolders;  // folders and links to folders
    std::size_t next = 0;
};

// The folders and links to folders of `path`, or nothing when it cannot be
// listed or lies on another file system than the walk's. Files are dropped
// at once: a folder may hold many of them.
std::optional<std::vector<FolderEntry>> list_subfolders(const NativeString& path,
                                                        const WalkFence* fence) {
    auto entries = list_folder(path, fence);
    if (entries) {
        std::erase_if(*entries,
                      [](const FolderEntry& entry) { return entry.kind == EntryKind::other; });
    }
    return entries;
}

// A folder where another file system is mounted reads as neither empty nor
// full: it is no folder of the walk's to report.
void report_empty_subfolders(const OpenFolder& folder, const WalkFence* fence,
                             const EmptyFolderVisitor& found) {
    for (const FolderEntry& entry : folder.subfolders) {
        if (entry.kind != EntryKind::folder) {
            continue;
        }
        NativeString path = join_path(folder.path, entry.name);
        if (is_empty_folder(path, fence) == true) {
            found(std::move(path));
        }
    }
}

}  // namespace

void search_empty_folders(const NativeString& root, const EmptyFolderVisitor& found,
                          std::stop_token stop) {
    // An explicit stack instead of recursion: a deep tree cannot overflow the
    // call stack. Only one folder is open at a time.
    std::vector<OpenFolder> stack;
    const std::optional<WalkFence> fence = walk_fence(root);
    const WalkFence* stay_on = fence ? &*fence : nullptr;
    const auto enter = [&](NativeString path) {
        if (auto subfolders = list_subfolders(path, stay_on)) {
            stack.push_back({std::move(path), std::move(*subfolders)});
        }
    };
    enter(root);
    while (!stack.empty()) {
        if (stop.stop_requested()) {
            return;
        }
        OpenFolder& top = stack.back();
        while (top.next < top.subfolders.size() &&
               top.subfolders[top.next].kind != EntryKind::folder) {
            ++top.next;  // a link to a folder is checked, never walked
        }
        if (top.next < top.subfolders.size()) {
            enter(join_path(top.path, top.subfolders[top.next++].name));
            continue;
        }
        report_empty_subfolders(top, stay_on, found);
        stack.pop_back();
    }
}

std::vector<NativeString> remove_empty_folders(const NativeString& root,
                                               const std::vector<NativeString>& folders,
                                               const FolderRemovalSink& after_each,
                                               std::stop_token stop) {
    std::vector<NativeString> removed;
    for (std::size_t i = 0; i < folders.size() && !stop.stop_requested(); ++i) {
        const bool gone = !remove_empty_folder_beneath(root, folders[i]);
        if (gone) {
            removed.push_back(folders[i]);
        }
        if (after_each) {
            after_each(folders[i], i + 1, gone);
        }
    }
    return removed;
}

}  // namespace vantorel
