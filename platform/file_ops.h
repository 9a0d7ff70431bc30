#pragma once
// Changing the file system. Every removal names the folder the user chose
// (`base`, as typed) and a path below it, and acts only beneath that folder:
// from `base` on, each folder on the way is entered without following a
// link, so a folder swapped for a link after a search cannot redirect the
// removal outside the tree. Paths are the exact native strings.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

// Error text on failure, nothing on success.
using OpError = std::optional<std::string>;

// What the removal of a folder with everything in it did: its first failure,
// and how many sockets, FIFOs and devices it left where they were.
struct TreeOutcome {
    OpError error;
    std::size_t special_left = 0;
};

// Reasons a guarded removal refuses, shown to the user after the failure
// text of the action.
inline constexpr std::string_view kNotBelowBase = "路径不在扫描的文件夹之内";
inline constexpr std::string_view kLinkOnTheWay = "路径中的文件夹已被替换为链接，为安全起见未删除";
inline constexpr std::string_view kOtherFileSystem = "其中挂载了另一个文件系统，为安全起见未删除";

// Deletes the file `path` below `base` permanently (never to a recycle bin).
// A link is removed as a link; a folder is refused.
OpError delete_file_beneath(const NativeString& base, const NativeString& path);

// Removes `path` below `base` only if it is an empty folder (not a link to
// one).
OpError remove_empty_folder_beneath(const NativeString& base, const NativeString& path);

// Removes `path` below `base` with everything in it. A file or a link goes
// as itself; a folder is emptied and removed, every link inside it removed
// as a link and never entered, and no other file system (nor bind mount)
// inside it is entered. Sockets, FIFOs and devices stay, with the folders
// holding them, and so does an entry that cannot be removed; the rest goes,
// and the first failure is returned.
OpError remove_tree_beneath(const NativeString& base, const NativeString& path);

// Renames the file `path` below `base` to `new_name` in the same folder. An
// existing entry of that name is never replaced: the rename fails instead.
OpError rename_beneath(const NativeString& base, const NativeString& path, NativeView new_name);

// Whether `error`, a failure text of these operations, says the user lacks
// the rights (as for system folders without an administrator).
bool is_lack_of_rights(std::string_view error);

// Why `name`, typed by the user for a new file, cannot be the name of a
// file (a separator or a character the platform forbids, "." or ".."; on
// Windows also a trailing dot or space, or a device name such as "nul" or
// "con.txt", which Windows programs cannot reach as files), or nothing.
std::optional<std::string> name_problem(NativeView name);

// Why `part` cannot be part of a file name (a separator or a character the
// platform forbids), or nothing. A name listed from a folder passes: files
// named "x." or "nul" exist, from other systems, and are acted on as they are.
std::optional<std::string> name_part_problem(NativeView part);

// Why the last name of `path`, a file the user is about to create, cannot
// be the name of a file (see name_problem), or nothing when it can. Checked
// on what the user typed, before the system's rules for typed paths could
// turn "nul.csv" into a device or drop a trailing dot.
std::optional<std::string> new_file_name_problem(NativeView path);

// What makes two paths the same file: device and file number, read
// following links. File numbers on Windows' ReFS take 128 bits.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t file_high = 0;  // the upper half of a 128-bit file number
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> file_identity(const NativeString& path);

namespace detail {

// The names leading from `base` to `path`, or nothing when `path` is not
// strictly below `base` (or a name on the way is empty, "." or "..").
// Separators are the platform's; on Windows '/' counts as one too.
std::optional<std::vector<NativeView>> names_below(NativeView base, NativeView path);

// "." or "..".
bool is_dot_name(NativeView name);

}  // namespace detail

}  // namespace vantorel
