#pragma once
// Single-path status queries.

#include "platform/native_path.h"

namespace vantorel {

// True when `path` names something that exists, following links (a dangling
// link does not count).
bool path_exists(const NativeString& path);

}  // namespace vantorel
