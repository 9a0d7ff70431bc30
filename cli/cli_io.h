#pragma once
// Small helpers shared by the commands.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/native_path.h"

namespace vantorel::cli {

// Prints "请选择有效的目录！" on standard error and returns nothing when `dir`
// is empty or names no folder (nothing, a file, a device: a device path
// also prints "{dir}: {reason}" first); otherwise its native form.
std::optional<NativeString> valid_folder_argument(std::string_view dir);

// The same for something that only has to exist: a folder, a file or a
// device (a volume image, a partition).
std::optional<NativeString> existing_path_argument(std::string_view path);

// Writes text to standard error followed by a line break.
void print_error(std::string_view text);

// Standard output in binary mode, so that reports keep their CR LF bytes.
std::ostream& binary_stdout();

}  // namespace vantorel::cli
