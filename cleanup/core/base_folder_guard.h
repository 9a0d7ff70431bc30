#pragma once
// The folders the cleanup must never empty, whatever the environment says.

#include <optional>
#include <string>

#include "cleanup/core/cleanup_catalogue.h"

namespace vantorel {

// Why emptying `base` would reach too far, or nothing when it may be
// emptied: a drive or file-system root, the drive root of `environment`,
// or a folder that is or holds the user's home, the Windows folder or a
// program-files folder. Folders are compared by identity, so links, "..",
// letter case and trailing separators cannot disguise them.
std::optional<std::string> too_broad_to_empty(const NativeString& base,
                                              const CleanupEnvironment& environment);

}  // namespace vantorel
