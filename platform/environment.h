#pragma once
// The process environment.

#include <optional>

#include "platform/native_path.h"

namespace vantorel {

// The value of environment variable `name` (ASCII), or nothing when unset.
std::optional<NativeString> environment_value(const char* name);

// The user's home folder: USERPROFILE on Windows, HOME elsewhere.
std::optional<NativeString> user_home_folder();

}  // namespace vantorel
