#pragma once
// The check before deleting one member of a duplicate group. The groups are
// a snapshot: since the search, a copy may have been deleted or changed
// elsewhere, and deleting "the other copy" would then delete the last one.

#include <optional>
#include <string>

#include "duplicates/core/duplicate_groups.h"

namespace vantorel {

// Nothing when `member` may be deleted: it is still a file of the size that
// was hashed, and another member, a different file, still holds the same
// bytes. Otherwise the reason to refuse (a product text).
std::optional<std::string> check_duplicate_delete(const DuplicateGroup& group,
                                                  const FileRecord& member);

}  // namespace vantorel
