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
// start; the program's own exit status is not awaited. On Windows argv[0]
// must be the program's full path: nothing is searched for it.
std::optional<std::string> spawn_detached(const std::vector<NativeString>& argv);

// The folder holding `path` (the text before the last separator).
NativeString parent_folder(const NativeString& path);

#ifdef _WIN32
// Starts Explorer showing the folder of `path` with the file selected,
// without waiting for it; the error text when it cannot be started.
std::optional<std::string> reveal_in_explorer(const NativeString& path);

// The full path of the system's explorer.exe; nothing when unknown.
std::optional<NativeString> explorer_program();

// Explorer's command line for that: `explorer /select,"{full path}"`.
NativeString explorer_select_command(const NativeString& path);

// The command line that Windows programs split back into exactly `argv`
// (by the rules of the C runtime and of CommandLineToArgvW).
NativeString command_line_of(const std::vector<NativeString>& argv);
#endif

}  // namespace vantorel
