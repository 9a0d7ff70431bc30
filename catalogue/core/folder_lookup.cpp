/*
 * Maps a typed path to a folder number. It first tries spelling, matching the path against each
 * top folder's path and walking down by child names. Only if that fails does it ask the system for
 * the path's identity and compare it with each folder's rebuilt path. The second pass queries the
 * file system once per folder of the table, until it finds a match.
 */
#include "catalogue/core/folder_lookup.h"

#include "platform/file_ops.h"

namespace vantorel {
namespace {

// The scan starts just after the parent, since every child has a higher number. The first child
// with a matching name wins.
std::optional<std::uint32_t> child_named(const FileTable& table, std::uint32_t parent,
                                         NativeView name) {
    // Children are numbered after their parent.
    for (std::uint32_t folder = parent + 1; folder < table.folder_count(); ++folder) {
        if (table.parent_folder(folder) == parent && table.folder_name(folder) == name) {
            return folder;
        }
    }
    return std::nullopt;
}

// The folder reached from the top folder `top` by the names that lead from
// its path to `typed`.
std::optional<std::uint32_t> folder_by_names(const FileTable& table, std::uint32_t top,
                                             NativeView typed) {
    const NativeString base = table.folder_path(top);
    if (without_trailing_separators(base) == typed) {
        return top;
    }
    // Gives the names leading from `base` down to `typed`, or nothing when `typed` is not below
    // `base`.
    const auto names = detail::names_below(base, typed);
    if (!names) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> folder = top;
    for (const NativeView name : *names) {
        // The search ends at the first name that has no matching child, and then the result is
        // nothing.
        folder = child_named(table, *folder, name);
        if (!folder) {
            break;
        }
    }
    return folder;
}

}  // namespace

std::optional<std::uint32_t> find_folder(const FileTable& table, const NativeString& typed) {
    const NativeView trimmed = without_trailing_separators(typed);
    for (std::uint32_t folder = 0; folder < table.folder_count(); ++folder) {
        if (table.parent_folder(folder) == FileTable::kTop) {
            if (const auto found = folder_by_names(table, folder, trimmed)) {
                return found;
            }
        }
    }
    // Reached only when no top folder matched by spelling. If the system cannot resolve `typed`,
    // no folder is found.
    const std::optional<FileIdentity> identity = file_identity(typed);
    if (!identity) {
        return std::nullopt;
    }
    for (std::uint32_t folder = 0; folder < table.folder_count(); ++folder) {
        if (file_identity(table.folder_path(folder)) == identity) {
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace vantorel
