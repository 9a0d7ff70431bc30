/*
 * Counts and prunes duplicate groups. erase_members_if compacts the members and their parallel
 * stamps in place. remove_member_paths and remove_duplicate_member build on it, then drop any
 * group left with fewer than two members.
 */
#include "duplicates/core/duplicate_groups.h"

#include <algorithm>

#include "catalogue/core/path_set.h"

namespace vantorel {

std::vector<RecordPtr> records_of(const std::vector<DuplicateMember>& members) {
    std::vector<RecordPtr> records;
    records.reserve(members.size());
    for (const DuplicateMember& member : members) {
        records.push_back(member.record);
    }
    return records;
}

std::size_t duplicate_count(const DuplicateGroups& groups) {
    std::size_t count = 0;
    for (const DuplicateGroup& group : groups) {
        // Each group adds all but its kept first member, so groups of 3 and 2 give 2 + 1 = 3.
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

void erase_members_if(DuplicateGroup& group, const std::function<bool(const FileRecord&)>& gone) {
    // Stamps move in step only when they pair one-to-one with members. Removing b from [a, b, c]
    // leaves members [a, c] and stamps [sa, sc].
    const bool stamped = group.stamps.size() == group.members.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < group.members.size(); ++i) {
        if (gone(*group.members[i])) {
            continue;
        }
        // Slot kept is never past i, so order holds and no member not yet looked at is
        // overwritten.
        group.members[kept] = std::move(group.members[i]);
        if (stamped) {
            group.stamps[kept] = group.stamps[i];
        }
        ++kept;
    }
    group.members.resize(kept);
    // Stamps that do not line up with the members vouch for nothing.
    group.stamps.resize(stamped ? kept : 0);
}

std::size_t remove_member_paths(DuplicateGroups& groups, const std::vector<NativeString>& paths) {
    const PathSet gone(paths);
    std::size_t removed = 0;
    for (DuplicateGroup& group : groups) {
        erase_members_if(group, [&](const FileRecord& member) {
            // A record found in several groups is counted once for each.
            const bool went = gone.contains(member);
            removed += went ? 1 : 0;
            return went;
        });
    }
    std::erase_if(groups, [](const DuplicateGroup& group) { return group.members.size() < 2; });
    return removed;
}

void remove_duplicate_member(DuplicateGroups& groups, std::uint64_t id, const NativeString& path) {
    // The group is found by id, not position, and every member at `path` goes.
    const auto group = std::ranges::find(groups, id, &DuplicateGroup::id);
    if (group == groups.end()) {
        return;
    }
    erase_members_if(*group, [&](const FileRecord& member) { return member.path() == path; });
    if (group->members.size() < 2) {
        groups.erase(group);
    }
}

}  // namespace vantorel
