#include "duplicates/core/duplicate_groups.h"

#include <algorithm>

namespace vantorel {

std::size_t duplicate_count(const DuplicateGroups& groups) {
    std::size_t count = 0;
    for (const DuplicateGroup& group : groups) {
        count += group.members.size() - 1;
    }
    return count;
}

std::uint64_t total_waste(const DuplicateGroups& groups) {
    std::uint64_t total = 0;
    for (const DuplicateGroup& group : groups) {
        total += group_waste(group);
    }
    return total;
}

void remove_duplicate_member(DuplicateGroups& groups, std::uint64_t id, const NativeString& path) {
    const auto group = std::ranges::find(groups, id, &DuplicateGroup::id);
    if (group == groups.end()) {
        return;
    }
    for (std::size_t i = group->members.size(); i-- > 0;) {
        if (group->members[i]->path() == path) {
            group->members.erase(group->members.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < group->stamps.size()) {
                group->stamps.erase(group->stamps.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    if (group->members.size() < 2) {
        groups.erase(group);
    }
}

}  // namespace vantorel
