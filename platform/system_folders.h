#pragma once
// The system's own folders, which no cleanup may empty or hold.

#include <optional>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

// The folders of this system that hold its programs and settings, and the
// user's own folders below `home` (documents, pictures, downloads, ...).
// Some may not exist.
std::vector<NativeString> system_folders_never_emptied(const std::optional<NativeString>& home);

}  // namespace vantorel
