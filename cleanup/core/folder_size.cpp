#include "cleanup/core/folder_size.h"

#include <optional>
#include <vector>

namespace vantorel {

std::uint64_t folder_size(const HeldFolder& folder, int max_depth) {
    if (max_depth <= 0) {
        return 0;
    }
    const auto entries = folder.entries();
    if (!entries) {
        return 0;
    }
    std::uint64_t total = 0;
    for (const OwnEntry& entry : *entries) {
        if (entry.status.kind == OwnKind::file) {
            total += entry.status.size;
        } else if (entry.status.kind == OwnKind::folder && max_depth > 1) {
            if (const std::optional<HeldFolder> inner = folder.enter(entry.name)) {
                total += folder_size(*inner, max_depth - 1);
            }
        }
    }
    return total;
}

std::uint64_t get_folder_size(const NativeString& path, int max_depth) {
    const std::optional<HeldFolder> folder = HeldFolder::open(path);
    return folder ? folder_size(*folder, max_depth) : 0;
}

namespace {

// The names of the subfolders of `folder` when nothing directly in it was
// modified at or after `since`; nothing when something was, or when it
// cannot be listed.
std::optional<std::vector<NativeString>> old_subfolders(const HeldFolder& folder,
                                                        std::int64_t since) {
    const auto entries = folder.entries();
    if (!entries) {
        return std::nullopt;
    }
    std::vector<NativeString> subfolders;
    for (const OwnEntry& entry : *entries) {
        if (entry.status.mtime >= since) {
            return std::nullopt;
        }
        if (entry.status.kind == OwnKind::folder) {
            subfolders.push_back(entry.name);
        }
    }
    return subfolders;
}

// A folder being looked through, with its subfolders still to enter.
struct Level {
    std::optional<HeldFolder> folder;  // empty for the top one, which the caller holds
    std::vector<NativeString> subfolders;
    std::size_t next = 0;
};

}  // namespace

bool has_content_since(const HeldFolder& folder, std::int64_t since) {
    // Depth first on an explicit stack, one open folder a level: a deep tree
    // neither overflows the call stack nor opens more than its depth.
    std::optional<std::vector<NativeString>> top = old_subfolders(folder, since);
    if (!top) {
        return true;
    }
    std::vector<Level> stack;
    stack.push_back({std::nullopt, std::move(*top)});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.subfolders.size()) {
            stack.pop_back();
            continue;
        }
        const HeldFolder& current = level.folder ? *level.folder : folder;
        std::optional<HeldFolder> inner = current.enter(level.subfolders[level.next++]);
        std::optional<std::vector<NativeString>> below =
            inner ? old_subfolders(*inner, since) : std::nullopt;
        if (!below) {
            return true;  // recent, or cannot be read to the bottom
        }
        stack.push_back({std::move(inner), std::move(*below)});
    }
    return false;
}

}  // namespace vantorel
