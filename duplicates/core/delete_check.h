#pragma once
// The check before deleting one member of a duplicate group. The groups are
// a snapshot: since the search, a copy may have been deleted or changed
// elsewhere, and deleting "the other copy" would then delete the last one.

#include <optional>
#include <stop_token>
#include <string>

#include "duplicates/core/duplicate_groups.h"
#include "platform/held_file.h"

namespace vantorel {

// True when `now`, the current stamp of member `i` of `group`, shows it is
// exactly the file the search read: the same stamp, last changed more than
// one file-system time tick before the search began (a change within the
// tick of the read could leave the stamp as it was).
bool stamp_proves_unchanged(const DuplicateGroup& group, std::size_t i, const FileStamp& now);

// True when deleting `member` is safe without reading a byte: it and another
// member, a different file, are exactly as they were when the search read
// them (see stamp_proves_unchanged), so they still share the content they
// had then. False when that cannot be shown that way, which does not mean
// the delete is unsafe: the delete then compares the bytes.
bool unchanged_since_search(const DuplicateGroup& group, const FileRecord& member);

// The copy that stays and vouches for a member's content, held open where
// it lies; or, when none does, why the member must stay (a product text).
struct DeleteVerdict {
    std::optional<HeldFile> voucher;
    std::string refusal;
};

// Looks among the members of `group` for one that vouches for deleting
// `member`, held open as `held`: a different file of the member's size,
// opened at its path below `base` right now (never through a link, never a
// link itself: a link holds no bytes of its own), holding the same bytes.
// Reads both files whole; refuses once `stop` is requested.
DeleteVerdict find_voucher(const ChosenFolder& base, const DuplicateGroup& group,
                           const FileRecord& member, const HeldFile& held,
                           std::stop_token stop = {});

// Whether `voucher` holds the same bytes as `held`; reads both whole.
bool same_content(const HeldFile& held, const HeldFile& voucher, const std::stop_token& stop);

}  // namespace vantorel
