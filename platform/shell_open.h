#pragma once
// Handing a file or folder to the desktop.

#include <optional>
#include <string>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

// Opens `path` with the desktop's default application without waiting for
// it. Returns the error text when the opener cannot be started.
std::optional<std::string> open_with_default_app(const NativeString& path);

// Starts `argv` as a detached process: no shell is involved and each argument
// reaches the program byte for byte. Returns the error text on failure to
// start; the program's own exit status is not awaited.
std::optional<std::string> spawn_detached(const std::vector<NativeString>& argv);

// The folder holding `path` (the text before the last separator).
NativeString parent_folder(const NativeString& path);

}  // namespace vantorel
