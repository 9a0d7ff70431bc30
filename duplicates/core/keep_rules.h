#pragma once
// Choosing copies to delete by a rule: in every group, every member but the
// one the rule keeps; or, by a folder, the copies in it or those elsewhere.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "duplicates/core/duplicate_groups.h"

namespace vantorel {

enum class KeepRule {
    newest,    // the latest modification time
    oldest,    // the earliest modification time
    shortest,  // the shortest path, counted in characters
    first,     // the first member, the one the list marks "✓"
};

// The rule named on the command line: "newest", "oldest", "shortest" or
// "first".
std::optional<KeepRule> keep_rule_named(std::string_view name);

// The index of the member of `group` that `rule` keeps; of members that tie,
// the earlier one.
std::size_t kept_member(const DuplicateGroup& group, KeepRule rule);

// Where a member sits: its group's index and its index in the group.
struct MemberPosition {
    std::size_t group = 0;
    std::size_t member = 0;
    friend bool operator==(const MemberPosition&, const MemberPosition&) = default;
};

// Every member but the kept one of every group, in group then member order.
// A group is never chosen whole.
std::vector<MemberPosition> members_to_delete(const DuplicateGroups& groups, KeepRule rule);

// A folder as the catalogue holds it: one folder of one scan's table.
struct CatalogueFolder {
    const FileTable* table = nullptr;
    std::uint32_t folder = 0;
};

// The folder holding `record`.
CatalogueFolder folder_of(const FileRecord& record);

// Whether `record` lies in `folder` or in a folder below it.
bool lies_in(const FileRecord& record, const CatalogueFolder& folder);

enum class FolderRule {
    keep_inside,    // "保留此文件夹中的副本": the copies elsewhere go
    delete_inside,  // "删除此文件夹中的副本": the copies in the folder go
};

// In every group with a member at or below `folder`, the members that
// `rule` lets go, in group then member order; groups with no member there
// are left alone. A group lying wholly in the folder loses all but its
// first member to `delete_inside`, and nothing to `keep_inside`: neither
// rule chooses a whole group, and `keep_inside` never touches the folder.
std::vector<MemberPosition> members_to_delete(const DuplicateGroups& groups,
                                              const CatalogueFolder& folder, FolderRule rule);

}  // namespace vantorel
