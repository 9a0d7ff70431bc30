#pragma once
// Finding the folder of a scan that a path typed by the user names.

#include <cstdint>
#include <optional>

#include "catalogue/core/file_table.h"

namespace vantorel {

// The folder of `table` that `typed` names: the folder whose path it is,
// trailing separators aside; otherwise the folder it leads to as the system
// reads it (a spelling with "." or "..", a link to a folder of the scan, a
// relative path), told by identity. Nothing when it names no folder of the
// table, such as a folder outside the scanned one.
std::optional<std::uint32_t> find_folder(const FileTable& table, const NativeString& typed);

}  // namespace vantorel
