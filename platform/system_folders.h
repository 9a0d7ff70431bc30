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

// The home folders of every user the system knows, not only this one: on
// Windows the profiles of the registry's profile list and every folder of
// the profiles folder (C:\Users, with Public and Default); elsewhere the
// homes of the user database (/etc/passwd and what else the system reads).
// Some may not exist. Read on one thread at a time.
std::vector<NativeString> user_homes();

}  // namespace vantorel
