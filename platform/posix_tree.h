#pragma once
// Folder work relative to open descriptors, shared by the guarded removals
// and the held folders on POSIX systems.

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/posix_descriptor.h"

namespace vantorel::posix {

// Where a folder lies: its device and, where the system tells, its mount.
// A bind mount of a folder of the same file system has the same device but
// another mount, so both are compared.
struct MountKey {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;  // 0 where the system does not tell
    friend bool operator==(const MountKey&, const MountKey&) = default;
};

std::optional<MountKey> mount_key(int fd);

enum class TreeMode {
    remove,  // remove everything
    check,   // walk as a removal would, changing nothing
};

// Removes entry `name` of the open folder `parent` with everything in it: a
// file or a link as itself; a folder emptied depth first and removed, links
// inside removed as links and never entered, no folder of another mount than
// `parent`'s entered. Sockets, FIFOs and devices inside stay where they are
// (running programs listen on them), and so do the folders holding them. An
// entry that cannot be removed is skipped and the rest removed. In
// `TreeMode::check`, reports what the removal would refuse for its own
// reasons (a link swapped in, another mount inside) and the special entries
// it would leave, without changing anything.
TreeOutcome remove_tree_at(int parent, const NativeString& name, TreeMode mode = TreeMode::remove);

// Renames `from` to `to` in the open folder `folder`, never replacing an
// entry named `to` (then the error is the system's text for EEXIST, and
// errno is EEXIST).
OpError rename_no_replace(int folder, const NativeString& from, const NativeString& to);

// The folder the user chose, opened once, and the mount it lies on.
struct OpenTop {
    Descriptor fd{-1};
    MountKey mount;
};

// Opens `base` as typed, link or not: it is what the user picked and what
// the scan walked.
std::optional<OpenTop> open_top(const NativeString& base, OpError& error);

// Enters the folders from `base` (opened as `top`) down to the parent of
// `path`'s last name and returns that parent, setting `last` to the name.
// Below `base` no link is followed and no other mount is entered
// (`kOtherFileSystem`): what is done in the parent stays within the folder
// the user chose, on its file system.
std::optional<Descriptor> open_parent_beneath(const OpenTop& top, NativeView base,
                                              const NativeString& path, NativeString& last,
                                              OpError& error);
// The same, opening `base` first.
std::optional<Descriptor> open_parent_beneath(const NativeString& base, const NativeString& path,
                                              NativeString& last, OpError& error);

// Opens `path` with `flags` like open(), also when it is longer than the
// system allows a path to be: then it is entered a piece at a time.
int open_by_long_path(const NativeString& path, int flags);

// The error of a failed step into `name` of `parent`: a link there is named
// as such, anything else is the system's text for `errno`.
OpError step_error(int parent, const NativeString& name);

}  // namespace vantorel::posix
