#include "cleanup/core/folder_size.h"

#include "platform/entry_status.h"

namespace vantorel {

std::uint64_t get_folder_size(const NativeString& folder, int max_depth, int current_depth) {
    if (current_depth >= max_depth) {
        return 0;
    }
    std::uint64_t total = 0;
    const auto entries = list_folder_own(folder);
    if (!entries) {
        return 0;
    }
    for (const OwnEntry& entry : *entries) {
        if (entry.status.kind == OwnKind::file) {
            total += entry.status.size;
        } else if (entry.status.kind == OwnKind::folder) {
            total += get_folder_size(join_path(folder, entry.name), max_depth, current_depth + 1);
        }
    }
    return total;
}

bool has_content_since(const NativeString& folder, std::int64_t since, int max_depth) {
    if (max_depth <= 0) {
        return false;
    }
    const auto entries = list_folder_own(folder);
    if (!entries) {
        return true;  // unknown: keep it
    }
    for (const OwnEntry& entry : *entries) {
        if (entry.status.mtime >= since ||
            (entry.status.kind == OwnKind::folder &&
             has_content_since(join_path(folder, entry.name), since, max_depth - 1))) {
            return true;
        }
    }
    return false;
}

}  // namespace vantorel
