#pragma once
// Choosing copies to delete by a rule: in every group, every member but the
// one the rule keeps.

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

}  // namespace vantorel
