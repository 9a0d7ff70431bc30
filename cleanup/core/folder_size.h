#pragma once
// Depth-limited sizing of folders, shared by the cleanup and the drive
// analysis (a full walk of folders such as Windows or Users would be slow),
// and the age of a folder's content, for the log cleanup.

#include <cstdint>

#include "platform/held_folder.h"
#include "platform/native_path.h"

namespace vantorel {

// Bytes of the regular files in `folder` and its subfolders down to
// `max_depth - 1` levels below it. Links are neither counted nor followed,
// nor is another file system mounted inside; entries that cannot be read
// are skipped.
std::uint64_t folder_size(const HeldFolder& folder, int max_depth = 3);

// The same for the folder `path` names (not followed when it is a link).
std::uint64_t get_folder_size(const NativeString& path, int max_depth = 3);

// Whether anything in `folder`, at any depth, was modified at or after
// `since` (seconds since the epoch). A folder that cannot be read to the
// bottom counts as recent: its content is not known to be old.
bool has_content_since(const HeldFolder& folder, std::int64_t since);

}  // namespace vantorel
