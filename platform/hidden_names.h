#pragma once
// The names of the program's own hidden files beside a user's file: a copy
// or report being written before it replaces the file, and a file moved
// aside before it is deleted. Each starts with a dot and says whose it is.

#include <cstdint>
#include <optional>

#include "platform/native_path.h"

namespace vantorel {

// A file written beside `name` before it replaces it, by process `process`:
// ".{name}.{process}-{tag}.vantorel-tmp", the name cut to 200 characters.
NativeString temporary_name(NativeView name, std::uint64_t process, std::uint32_t tag);

// The process that wrote `entry`, when it is a temporary name of `name`.
std::optional<std::uint64_t> temporary_name_process(NativeView entry, NativeView name);

// The process that wrote `entry`, when it is a temporary name of any name.
std::optional<std::uint64_t> temporary_name_owner(NativeView entry);

// The name a file named `name` is moved aside to: ".vantorel-{tag}-{name}",
// the name cut so that the whole fits within `limit` characters.
NativeString set_aside_name(NativeView name, std::uint32_t tag, std::size_t limit);

// This process, and whether another one is still running: a temporary file
// of a process that has ended is a leftover.
std::uint64_t current_process_id();
bool process_is_running(std::uint64_t process);

}  // namespace vantorel
