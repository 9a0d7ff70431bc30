#pragma once
// The duplicate search's hashes of one file, each worked out on its own:
// what the tests compare the search's groups and the files left on disk
// against.

#include <cstdint>
#include <string>

#include "platform/native_path.h"

namespace vantorel::testing {

// MD5 text of the whole file. A file that cannot be opened or read hashes as
// the MD5 of its UTF-8 path text, so it matches no other file.
std::string calculate_md5(const NativeString& path);

// The quick hash: `calculate_md5` below 10 MiB (by `file_size`, the
// record's size), otherwise "quick_" + MD5 of the first MiB (fewer bytes if
// the file is shorter now). Unreadable: MD5 of the UTF-8 path text.
std::string calculate_quick_md5(const NativeString& path, std::uint64_t file_size);

}  // namespace vantorel::testing
