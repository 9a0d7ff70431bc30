/*
 * Keeps two stacks of folders. visit pushes the folder being left onto the back stack and empties
 * the forward one. Each step pops from one stack until it finds a usable folder other than
 * `current`, pushing `current` onto the other.
 */
#include "space/view/folder_history.h"

namespace vantorel {

void FolderHistory::visit(std::uint32_t current, std::uint32_t next) {
    if (current == next) {
        return;
    }
    back_.push_back(current);
    forward_.clear();
}

std::optional<std::uint32_t> FolderHistory::back(std::uint32_t current,
                                                 const std::function<bool(std::uint32_t)>& usable) {
    return step(back_, forward_, current, usable);
}

std::optional<std::uint32_t> FolderHistory::forward(
    std::uint32_t current, const std::function<bool(std::uint32_t)>& usable) {
    return step(forward_, back_, current, usable);
}

void FolderHistory::clear() {
    back_.clear();
    forward_.clear();
}

std::optional<std::uint32_t> FolderHistory::step(std::vector<std::uint32_t>& from,
                                                 std::vector<std::uint32_t>& to,
                                                 std::uint32_t current,
                                                 const std::function<bool(std::uint32_t)>& usable) {
    while (!from.empty()) {
        const std::uint32_t folder = from.back();
        from.pop_back();
        // Popped entries that equal `current` or are not usable are dropped for good; when none is
        // found, `from` ends empty and `to` is untouched.
        if (folder != current && usable(folder)) {
            to.push_back(current);
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace vantorel
