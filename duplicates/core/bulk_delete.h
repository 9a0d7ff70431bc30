#pragma once
// Deleting many chosen copies at once. Each goes through the same guarded
// delete as a single copy: beneath the searched folder only, and only while
// another member, a different file, still holds the same bytes. Deletes are
// made one after the other against the groups as they stand after the ones
// before, so a choice covering a whole group leaves its last copy.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "duplicates/core/duplicate_groups.h"
#include "platform/file_ops.h"

namespace vantorel {

// Before each chosen member is handled: how many were handled before it,
// of how many, and which one it is.
struct BulkDeleteProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    RecordPtr current;
};
using BulkDeleteSink = std::function<void(const BulkDeleteProgress&)>;
// After each chosen member is handled, as it happens: the member, and why
// it was skipped (nothing when it was deleted).
using BulkDeleteResultSink =
    std::function<void(const DuplicateMember& member, const OpError& skipped)>;

struct SkippedMember {
    DuplicateMember member;
    std::string reason;  // a product text
};

struct BulkDeleteOutcome {
    std::vector<DuplicateMember> deleted;  // in the order they went
    std::vector<SkippedMember> skipped;    // left in place, each with why
    std::uint64_t bytes_freed = 0;
    bool stopped = false;  // `stop` came before every chosen member was handled
};

// Deletes the `chosen` members of `groups` beneath the searched folder
// `base`, in the order given. A member that changed since the search, or
// whose content no other member, a real file, still holds at its path, is
// skipped, as is one whose delete fails. Every copy of the program deletes
// one member at a time under a lock they share (see DeleteLock), so two of
// them can never both delete the last copies of a content. Stops between
// members once `stop` is requested (a comparison under way, or a wait for
// the lock, stops too); each member is deleted whole or not at all, so a
// stop or a killed program leaves no file under a name the user does not
// know. Takes time in proportion to the members, however large a group.
BulkDeleteOutcome delete_duplicate_members(const NativeString& base, const DuplicateGroups& groups,
                                           const std::vector<DuplicateMember>& chosen,
                                           const BulkDeleteSink& progress = {},
                                           std::stop_token stop = {},
                                           const BulkDeleteResultSink& after_each = {});

// Deletes the one member `member` of `group` as a chosen member of the
// bulk delete goes: nothing when it was deleted, otherwise why not.
[[nodiscard]] OpError delete_duplicate_member(const NativeString& base, const DuplicateGroup& group,
                                              const DuplicateMember& member,
                                              std::stop_token stop = {});

// Removes the `deleted` members from `groups`, as deleting each singly
// would: groups left with fewer than two members go, the others keep their
// order. One pass, however many groups.
void remove_deleted_members(DuplicateGroups& groups, const std::vector<DuplicateMember>& deleted);

}  // namespace vantorel
