#pragma once
// The check before deleting one member of a duplicate group. The groups are
// a snapshot: since the search, a copy may have been deleted or changed
// elsewhere, and deleting "the other copy" would then delete the last one.

#include <optional>
#include <stop_token>
#include <string>

#include "duplicates/core/duplicate_groups.h"
#include "platform/set_aside_file.h"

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

// Nothing when `member`, moved aside as `moved`, may be deleted: it is still
// a file of the size that was hashed, and another member, a different file,
// still holds the same bytes. Otherwise the reason to refuse (a product
// text). Reads both files whole; refuses once `stop` is requested.
std::optional<std::string> check_duplicate_delete(const DuplicateGroup& group,
                                                  const FileRecord& member,
                                                  const SetAsideFile& moved,
                                                  std::stop_token stop = {});

}  // namespace vantorel
