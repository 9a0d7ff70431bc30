#pragma once
// The duplicate groups `duplicates`: the records sharing one content, in the
// order the search first met each content.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"
#include "platform/file_status.h"

namespace vantorel {

struct DuplicateGroup {
    // Tells the group from the others of its search, whatever is deleted
    // later. Groups are told apart by number rather than by a digest: most
    // are proven by comparing their bytes, and have none.
    std::uint64_t id = 0;
    std::vector<RecordPtr> members;  // at least two; the first is the one kept ("✓")
    // stamps[i]: members[i] as it was when its content was read; what shows
    // later that it still holds that content. May be missing (empty).
    std::vector<FileStamp> stamps;
    // When the search that read the stamps began, in the stamps' time. A
    // stamp changed within a time tick of it does not show the file as read.
    std::int64_t searched_at = 0;
};

using DuplicateGroups = std::vector<DuplicateGroup>;

// One member of one group: its group and its record. What a member row of
// the list and a chosen copy stand for.
struct DuplicateMember {
    std::uint64_t group_id;
    RecordPtr record;
};

// The records of `members`, in their order.
std::vector<RecordPtr> records_of(const std::vector<DuplicateMember>& members);

// Bytes that deleting every member but the first would free.
inline std::uint64_t group_waste(const DuplicateGroup& group) {
    return group.members.empty() ? 0 : group.members.front()->size * (group.members.size() - 1);
}

// Sum over the groups of (members − 1).
std::size_t duplicate_count(const DuplicateGroups& groups);
std::uint64_t total_waste(const DuplicateGroups& groups);

// Removes the members (and their stamps) for which `gone` holds from
// `group`, in one pass, whatever is left.
void erase_members_if(DuplicateGroup& group, const std::function<bool(const FileRecord&)>& gone);

// Removes `path` from the group `id` (if that group is still there) and
// drops the group once fewer than two members remain.
void remove_duplicate_member(DuplicateGroups& groups, std::uint64_t id, const NativeString& path);

// Removes the members at `paths` from every group, dropping the groups left
// with fewer than two; returns how many members went.
std::size_t remove_member_paths(DuplicateGroups& groups, const std::vector<NativeString>& paths);

}  // namespace vantorel
