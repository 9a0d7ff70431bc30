#pragma once
// The process environment.

#include <optional>

#include "platform/native_path.h"

namespace vantorel {

// The value of environment variable `name` (ASCII), or nothing when unset.
std::optional<NativeString> environment_value(const char* name);

// The variable naming the user's home folder: USERPROFILE on Windows, HOME
// elsewhere.
const char* user_home_variable();

}  // namespace vantorel
