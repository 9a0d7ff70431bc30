#pragma once
// The duplicate groups `duplicates`: content hash → the records sharing it,
// in the order the search first met each hash.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"
#include "platform/file_status.h"

namespace vantorel {

struct DuplicateGroup {
    std::string hash;                // full MD5 text of the members' content
    std::vector<RecordPtr> members;  // at least two; the first is the one kept ("✓")
    // stamps[i]: members[i] as it was when its content was read; what shows
    // later that it still holds that content. May be missing (empty).
    std::vector<FileStamp> stamps;
};

using DuplicateGroups = std::vector<DuplicateGroup>;

// One member of one group: its group's hash and its record. What a member
// row of the list and a chosen copy stand for.
struct DuplicateMember {
    std::string hash;
    RecordPtr record;
};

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

// Removes `path` from the group of `hash` (if that group is still there) and
// drops the group once fewer than two members remain.
void remove_duplicate_member(DuplicateGroups& groups, const std::string& hash,
                             const NativeString& path);

}  // namespace vantorel
