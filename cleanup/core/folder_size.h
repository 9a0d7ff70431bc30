#pragma once
// Depth-limited sizing of folders, shared by the cleanup and the drive
// analysis: a full walk of folders such as Windows or Users would be slow.

#include <cstdint>

#include "platform/native_path.h"

namespace vantorel {

// Bytes of the regular files in `folder` and its subfolders down to
// `max_depth - current_depth - 1` levels below it. Links are neither counted
// nor followed; entries that cannot be read are skipped.
std::uint64_t get_folder_size(const NativeString& folder, int max_depth = 3, int current_depth = 0);

// Whether `folder`, or anything in it down to `max_depth - 1` levels below,
// was modified at or after `since` (seconds since the epoch). A folder that
// cannot be listed counts as recent: it is not known to be old.
bool has_content_since(const NativeString& folder, std::int64_t since, int max_depth = 5);

}  // namespace vantorel
