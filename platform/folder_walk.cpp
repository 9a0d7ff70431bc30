
/*
 * Builds list_folder on the platform's read_folder without asking for statuses, turning each
 * classified entry into a folder, a link to a folder, or other, which also takes files and
 * unreadable or denied entries.
 */
#include "platform/folder_walk.h"
#include "platform/folder_reader.h"

namespace vantorel {

using detail::EntryClass;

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
    // A listing that failed part-way gives nothing, not the entries seen before the failure.
    if (read != FolderRead::listed) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace vantorel
