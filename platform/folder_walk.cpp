#include <algorithm>
#include <iterator>

#include "platform/folder_reader.h"
#include "platform/folder_walk.h"

namespace vantorel {

using detail::EntryClass;

void walk_files(const NativeString& root, const FileVisitor& visit, std::stop_token stop) {
    std::vector<NativeString> pending{root};
    std::vector<NativeString> subfolders;
    while (!pending.empty()) {
        if (stop.stop_requested()) {
            return;
        }
        const NativeString folder = std::move(pending.back());
        pending.pop_back();
        subfolders.clear();
        // A folder that cannot be listed (or whose path is too long) is
        // skipped with its subtree; the walk goes on.
        detail::read_folder(folder, true,
                            [&](NativeView name, EntryClass kind, const FileStatus& status) {
                                if (kind == EntryClass::file) {
                                    visit(folder, name, status);
                                } else if (kind == EntryClass::folder) {
                                    subfolders.push_back(join_path(folder, name));
                                }
                            });
        // The stack pops from the back, so push in reverse to keep listing order.
        std::move(subfolders.rbegin(), subfolders.rend(), std::back_inserter(pending));
    }
}

std::optional<std::vector<FolderEntry>> list_folder(const NativeString& path,
                                                    const WalkFence* stay_on) {
    std::vector<FolderEntry> entries;
    const auto keep = [&](NativeView name, EntryClass kind, const FileStatus&) {
        const EntryKind shown = kind == EntryClass::folder           ? EntryKind::folder
                                : kind == EntryClass::link_to_folder ? EntryKind::link_to_folder
                                                                     : EntryKind::other;
        entries.push_back({NativeString(name), shown});
    };
    const FolderRead read = detail::read_folder(path, false, keep, stay_on);
    if (read != FolderRead::listed) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace vantorel
