#pragma once
// A folder opened once and then acted on only through that open handle.
// Whatever is listed, sized or removed below it is below the folder that
// was checked when it was opened: swapping its path for a link, or for
// another folder, afterwards cannot redirect anything.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/entry_status.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace vantorel {

class HeldFolder {
public:
    // Opens the folder `path` names without following a final link (a link
    // to a folder is refused with `kLinkNotFolder`). Folders on the way to
    // it are followed: the path is taken as the user or the system gave it.
    static std::optional<HeldFolder> open(const NativeString& path, std::string* error = nullptr);

    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();

    // The path it was opened by, joined with the names entered since: for
    // messages only, never to act on.
    const NativeString& path() const { return path_; }
    FileIdentity identity() const { return identity_; }

    // The identities of the real folders above it, nearest first, up to the
    // root: read from the open folder upwards, so links in the path it was
    // opened by do not count. Empty when they cannot be read.
    std::vector<FileIdentity> ancestors() const;

    // True when it is the root of a volume or file system, or another one is
    // mounted on it.
    bool is_mount_root() const;

    // Its entries in listing order with their own status ("." and ".." left
    // out, and an entry whose status cannot be read), or nothing when it
    // cannot be listed (then `error`, if given, receives the system's text).
    std::optional<std::vector<OwnEntry>> entries(std::string* error = nullptr) const;

    // Opens its subfolder `name`: never a link, never another file system
    // mounted there (`kOtherFileSystem`).
    std::optional<HeldFolder> enter(NativeView name, std::string* error = nullptr) const;

    // The status of entry `name` following a link there.
    std::optional<EntryStatus> status_following(NativeView name) const;

    // Deletes the file (or link) `name`; a folder is refused.
    OpError remove_file(NativeView name) const;

    // Removes `name` with everything in it: a file or link as itself; a
    // folder emptied (links inside removed as links, never entered; another
    // file system mounted inside never entered) and removed. Sockets, FIFOs
    // and devices inside are left and counted. An entry that cannot be
    // removed is skipped and the rest removed; the first failure is
    // returned, and the folders holding what stayed stay too.
    TreeOutcome remove_tree(NativeView name) const;

    // What `remove_tree(name)` would refuse for a reason of its own (a link
    // swapped in, another file system inside) and the special entries it
    // would leave, found by walking the tree without changing anything.
    TreeOutcome check_tree_removal(NativeView name) const;

private:
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kNoHandle = -1;

    HeldFolder(Handle handle, NativeString path, FileIdentity identity)
        : handle_(handle), path_(std::move(path)), identity_(identity) {}
    void close();

    Handle handle_ = kNoHandle;
    NativeString path_;
    FileIdentity identity_{};
};

// The identities of the folder `path` names (following links) and of the
// real folders above it, nearest first, up to the root; empty when the
// folder cannot be opened.
std::vector<FileIdentity> folder_and_ancestors(const NativeString& path);

inline constexpr std::string_view kLinkNotFolder = "是指向文件夹的链接，为安全起见未清理";
// A link that the system cannot remove as itself (Wine's handles on a link
// to a folder hold the folder it points to).
inline constexpr std::string_view kLinkNotRemovable =
    "遇到系统无法单独删除的文件夹链接，为安全起见未删除";

}  // namespace vantorel
