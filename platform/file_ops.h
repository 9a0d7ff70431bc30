#pragma once
// Changing the file system. Every call acts on the exact native path and
// never follows a link to a folder into its contents.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/native_path.h"

namespace vantorel {

// Error text on failure, nothing on success.
using OpError = std::optional<std::string>;

// Deletes a file permanently (never to a recycle bin). A link is removed as a
// link; a folder is refused.
OpError delete_file(const NativeString& path);

// Removes `path` only if it is an empty folder (not a link to one).
OpError remove_empty_folder(const NativeString& path);

// What makes two paths the same file: device and file number, read
// following links. File numbers on Windows' ReFS take 128 bits.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t file_high = 0;  // the upper half of a 128-bit file number
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> file_identity(const NativeString& path);

}  // namespace vantorel
