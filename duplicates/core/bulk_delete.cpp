#include "duplicates/core/bulk_delete.h"

#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/delete_lock.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/held_file.h"

namespace vantorel {
namespace {

// One group while its chosen members go: which are gone, and the copy that
// vouches for the next delete. The checks see the group without its gone
// members, as if each delete had been made singly. The voucher is tried
// first so that most deletes cost a status or two rather than a pass over
// the group: members not chosen come first, as they stay.
class GroupDeletes {
public:
    GroupDeletes(const DuplicateGroup& group, const std::vector<std::size_t>& chosen)
        : group_(group), gone_(group.members.size(), false) {
        std::vector<bool> is_chosen(group.members.size(), false);
        for (const std::size_t i : chosen) {
            is_chosen[i] = true;
        }
        for (const bool pass : {false, true}) {
            for (std::size_t i = 0; i < group.members.size(); ++i) {
                if (is_chosen[i] == pass) {
                    vouchers_.push_back(i);
                }
            }
        }
    }

    bool gone(std::size_t i) const { return gone_[i]; }
    void mark_gone(std::size_t i) { gone_[i] = true; }

    // The copy that vouches for deleting member `i`, held open as `held`,
    // or why it must stay.
    DeleteVerdict check(const ChosenFolder& base, std::size_t i, const HeldFile& held,
                        const std::stop_token& stop) {
        while (next_ < vouchers_.size() && gone_[vouchers_[next_]]) {
            ++next_;
        }
        std::size_t k = next_;
        if (k < vouchers_.size() && vouchers_[k] == i) {
            ++k;
            while (k < vouchers_.size() && gone_[vouchers_[k]]) {
                ++k;
            }
        }
        if (k < vouchers_.size()) {
            if (std::optional<HeldFile> voucher =
                    likely_voucher(base, i, vouchers_[k], held, stop)) {
                return {std::move(voucher), {}};
            }
        }
        return find_voucher(base, remaining(), member(i), held, stop);
    }

private:
    FileRecord member(std::size_t i) const { return *group_.members[i]; }

    // Member `voucher`, opened at its path, when it vouches for member `i`:
    // a different file whose bytes are the member's. The stamps alone show
    // it when both are the files the search compared; otherwise (a change
    // within a time-stamp tick of the search) the two are compared, before
    // the whole group is, so that a large group is not read for every
    // member deleted.
    std::optional<HeldFile> likely_voucher(const ChosenFolder& base, std::size_t i,
                                           std::size_t voucher, const HeldFile& held,
                                           const std::stop_token& stop) const {
        std::string ignored;
        std::optional<HeldFile> copy =
            HeldFile::open(base, group_.members[voucher]->path(), ignored);
        if (!copy || copy->stamp().identity == held.stamp().identity ||
            copy->stamp().size != held.stamp().size) {
            return std::nullopt;
        }
        const bool stamps_vouch = stamp_proves_unchanged(group_, i, held.stamp()) &&
                                  stamp_proves_unchanged(group_, voucher, copy->stamp());
        if (stamps_vouch || same_content(held, *copy, stop)) {
            return copy;
        }
        return std::nullopt;
    }

    DuplicateGroup remaining() const {
        DuplicateGroup left{group_.id, {}, {}, group_.searched_at};
        const bool stamped = group_.stamps.size() == group_.members.size();
        for (std::size_t i = 0; i < group_.members.size(); ++i) {
            if (!gone_[i]) {
                left.members.push_back(group_.members[i]);
                if (stamped) {
                    left.stamps.push_back(group_.stamps[i]);
                }
            }
        }
        return left;
    }

    const DuplicateGroup& group_;
    std::vector<bool> gone_;
    std::vector<std::size_t> vouchers_;  // member indexes, in the order they are tried
    std::size_t next_ = 0;               // vouchers_ before it are gone
};

// A chosen member located: its group's deletes and its index there, or
// nothing when its group or the member is no longer in the groups.
struct Located {
    GroupDeletes* group = nullptr;
    std::size_t index = 0;
};

class Locator {
public:
    Locator(const DuplicateGroups& groups, const std::vector<DuplicateMember>& chosen)
        : groups_(groups) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            by_id_.emplace(groups[g].id, g);
        }
        std::unordered_map<std::size_t, std::vector<std::size_t>> chosen_in;
        positions_.reserve(chosen.size());
        for (const DuplicateMember& member : chosen) {
            positions_.push_back(position(member));
            if (positions_.back()) {
                chosen_in[positions_.back()->first].push_back(positions_.back()->second);
            }
        }
        for (const auto& [g, members] : chosen_in) {
            deletes_.try_emplace(g, groups[g], members);
        }
    }

    std::optional<Located> at(std::size_t i) {
        if (!positions_[i]) {
            return std::nullopt;
        }
        return Located{&deletes_.at(positions_[i]->first), positions_[i]->second};
    }

private:
    std::optional<std::pair<std::size_t, std::size_t>> position(const DuplicateMember& member) {
        const auto group = by_id_.find(member.group_id);
        if (group == by_id_.end()) {
            return std::nullopt;
        }
        auto [paths, fresh] = paths_.try_emplace(group->second);
        if (fresh) {
            const DuplicateGroup& members = groups_[group->second];
            for (std::size_t m = 0; m < members.members.size(); ++m) {
                paths->second.emplace(members.members[m]->path(), m);
            }
        }
        const auto found = paths->second.find(member.record->path());
        if (found == paths->second.end()) {
            return std::nullopt;
        }
        return std::pair{group->second, found->second};
    }

    const DuplicateGroups& groups_;
    std::unordered_map<std::uint64_t, std::size_t> by_id_;
    std::unordered_map<std::size_t, std::unordered_map<NativeString, std::size_t>> paths_;
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> positions_;
    std::unordered_map<std::size_t, GroupDeletes> deletes_;
};

// What every delete of one bulk delete shares: the chosen folder and the
// machine's delete lock, opened once; or why neither could be.
struct DeleteSetting {
    std::optional<ChosenFolder> folder;
    std::optional<DeleteLock> lock;
    std::string error;

    explicit DeleteSetting(const NativeString& base) {
        folder = ChosenFolder::open(base, error);
        if (folder) {
            lock = DeleteLock::open(error);
        }
    }
};

// The delete of one chosen member, under the lock every copy of the
// program takes for it: the member is found where it lies, another copy is
// found to hold its bytes at its own path now, and the member goes only
// while that copy is still there. Another program deleting the other copy
// meanwhile waits for the lock and then finds this one gone.
OpError delete_one(DeleteSetting& setting, const DuplicateMember& member,
                   const std::optional<Located>& located, const std::stop_token& stop) {
    if (!setting.lock) {
        return setting.error;
    }
    std::string error;
    const std::optional<DeleteLock::Held> held_lock = setting.lock->take(stop, error);
    if (!held_lock) {
        return stop.stop_requested() ? std::string(texts::kDeleteStopped) : error;
    }
    const ChosenFolder& base = *setting.folder;
    const NativeString path = member.record->path();
    std::optional<HeldFile> held = HeldFile::open(base, path, error);
    if (!held) {
        return file_stamp(path) ? error : std::string(texts::kMemberChanged);
    }
    // A member no longer in its group has no copy known to hold its content:
    // the check refuses it.
    const DeleteVerdict verdict =
        located ? located->group->check(base, located->index, *held, stop)
                : find_voucher(base, DuplicateGroup{member.group_id, {member.record}, {}},
                               *member.record, *held, stop);
    if (!verdict.voucher) {
        return verdict.refusal;
    }
    if (!verdict.voucher->at_its_name()) {
        return std::string(texts::kNoOtherCopy);
    }
    return held->remove();
}

}  // namespace

BulkDeleteOutcome delete_duplicate_members(const NativeString& base, const DuplicateGroups& groups,
                                           const std::vector<DuplicateMember>& chosen,
                                           const BulkDeleteSink& progress, std::stop_token stop,
                                           const BulkDeleteResultSink& after_each) {
    Locator locator(groups, chosen);
    DeleteSetting setting(base);
    BulkDeleteOutcome outcome;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const DuplicateMember& member = chosen[i];
        const std::optional<Located> located = locator.at(i);
        if (located && located->group->gone(located->index)) {
            continue;  // chosen twice
        }
        if (progress) {
            progress({i, chosen.size(), member.record});
        }
        if (stop.stop_requested()) {
            outcome.stopped = true;
            break;
        }
        OpError error;
        try {
            error = delete_one(setting, member, located, stop);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        if (error && stop.stop_requested()) {
            outcome.stopped = true;  // the comparison was cut short, not refused
            break;
        }
        if (after_each) {
            after_each(member, error);
        }
        if (error) {
            outcome.skipped.push_back({member, std::move(*error)});
            continue;
        }
        if (located) {
            located->group->mark_gone(located->index);
        }
        outcome.bytes_freed += member.record->size;
        outcome.deleted.push_back(member);
    }
    return outcome;
}

OpError delete_duplicate_member(const NativeString& base, const DuplicateGroup& group,
                                const DuplicateMember& member, std::stop_token stop) {
    const BulkDeleteOutcome outcome =
        delete_duplicate_members(base, {group}, {member}, {}, std::move(stop));
    if (!outcome.skipped.empty()) {
        return outcome.skipped.front().reason;
    }
    return outcome.deleted.empty() ? OpError(std::string(texts::kMemberChanged)) : std::nullopt;
}

void remove_deleted_members(DuplicateGroups& groups, const std::vector<DuplicateMember>& deleted) {
    std::unordered_map<std::uint64_t, std::unordered_set<NativeString>> gone;
    for (const DuplicateMember& member : deleted) {
        gone[member.group_id].insert(member.record->path());
    }
    std::erase_if(groups, [&](DuplicateGroup& group) {
        const auto paths = gone.find(group.id);
        if (paths != gone.end()) {
            erase_members_if(group,
                             [&](const FileRecord& r) { return paths->second.contains(r.path()); });
        }
        return group.members.size() < 2;
    });
}

}  // namespace vantorel
