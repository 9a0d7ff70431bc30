#pragma once
// The names of the program's own hidden files beside a user's file: a copy
// or report being written before it replaces the file, and (from earlier
// versions, which moved a copy aside before deleting it) a file set aside.
// Each starts with a dot and says whose it is. Scans leave them out: they
// are never the user's files to list, group or keep.

#include <cstdint>
#include <optional>

#include "platform/native_path.h"

namespace vantorel {

// A file written beside `name` before it replaces it, by process `process`:
// ".{name}.{process}-{tag}.vantorel-tmp", the name cut at a character to at
// most 100 bytes of UTF-8, so the whole fits any file system's limit.
NativeString temporary_name(NativeView name, std::uint64_t process, std::uint32_t tag);

// The process that wrote `entry`, when it is a temporary name of `name`.
std::optional<std::uint64_t> temporary_name_process(NativeView entry, NativeView name);

// The process that wrote `entry`, when it is a temporary name of any name.
std::optional<std::uint64_t> temporary_name_owner(NativeView entry);

// What an entry's name says about it.
struct OwnName {
    enum class Kind { none, temporary, set_aside };
    Kind kind = Kind::none;
    // temporary: the process that wrote it.
    std::uint64_t process = 0;
    // set_aside: the name the file had before, as far as the hidden name
    // kept it (earlier versions cut long names to fit).
    NativeString original;
};

// Whether `entry` is one of the program's own hidden names, and which.
OwnName own_name_of(NativeView entry);

// This process, and whether another one is still running: a temporary file
// of a process that has ended is a leftover.
std::uint64_t current_process_id();
bool process_is_running(std::uint64_t process);

}  // namespace vantorel
