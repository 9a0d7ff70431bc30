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

void remove_duplicate_member(DuplicateGroups& groups, const std::string& hash,
                             const NativeString& path) {
    const auto group = std::ranges::find(groups, hash, &DuplicateGroup::hash);
    if (group == groups.end()) {
        return;
    }
    std::erase_if(group->members, [&](const RecordPtr& member) { return member->path == path; });
    if (group->members.size() < 2) {
        groups.erase(group);
    }
}

}  // namespace vantorel
