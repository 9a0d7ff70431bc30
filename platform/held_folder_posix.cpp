/*
 * POSIX side of HeldFolder: a folder is held as a descriptor opened with O_NOFOLLOW and
 * O_DIRECTORY, and every later step (entering, listing, status, removal) is made relative to it
 * with the *at calls. Entering compares mount keys of parent and child so another file system is
 * refused. Ancestors are read by opening ".." from descriptors rather than by trimming paths. Tree
 * removal and its dry run both go to posix::remove_tree_at, differing only in TreeMode.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/dot_names.h"
#include "platform/entry_status_posix.h"
#include "platform/held_folder.h"
#include "platform/posix_tree.h"
#include "platform/system_error.h"

namespace vantorel {

using detail::set_error;

namespace {

// Listing needs a descriptor opened for reading, not O_PATH.
constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string errno_text() {
    return system_error_text(errno);
}

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The identities of the folder open as `folder` and of every folder above
// it, walking "..", up to the root; empty when one cannot be read.
std::vector<FileIdentity> chain_up(posix::Descriptor folder) {
    std::vector<FileIdentity> chain;
    // For /a/b this gathers b, a and /, then stops when "/"'s ".." repeats "/".
    while (folder.valid()) {
        struct stat status {};
        if (::fstat(folder.get(), &status) != 0) {
            return {};
        }
        const FileIdentity identity = identity_of(status);
        if (!chain.empty() && chain.back() == identity) {  // the root is its own parent
            return chain;
        }
        chain.push_back(identity);
        // Opening ".." from the descriptor reaches the real parent even when the path came through
        // a link; if it fails, the descriptor turns invalid and the loop ends.
        folder = posix::Descriptor(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    // Reached only when ".." could not be opened: a partial chain is never returned.
    return {};
}

}  // namespace

std::optional<HeldFolder> HeldFolder::open(const NativeString& path, std::string* error) {
    posix::Descriptor folder(path.empty() ? -1 : ::open(path.c_str(), kFolder));
    if (!folder.valid()) {
        struct stat own {};
        // ENOTDIR alone does not tell a link from a plain file, so lstat looks at the name itself.
        const bool link = errno == ELOOP || (errno == ENOTDIR && ::lstat(path.c_str(), &own) == 0 &&
                                             S_ISLNK(own.st_mode));
        set_error(error, link ? std::string(kLinkNotFolder) : errno_text());
        return std::nullopt;
    }
    struct stat status {};
    const std::optional<posix::MountKey> mount = posix::mount_key(folder.get());
    // A folder whose mount key cannot be read is refused here rather than later.
    if (::fstat(folder.get(), &status) != 0 || !mount) {
        set_error(error, errno_text());
        return std::nullopt;
    }
    // release() hands the descriptor to HeldFolder, which closes it in close().
    return HeldFolder(folder.release(), path, identity_of(status));
}

void HeldFolder::close_handle(Handle handle) {
    ::close(static_cast<int>(handle));
}

std::vector<FileIdentity> HeldFolder::ancestors() const {
    // dup gives chain_up a descriptor of its own to replace step by step, leaving handle_ open.
    std::vector<FileIdentity> chain = chain_up(posix::Descriptor(::dup(static_cast<int>(handle_))));
    if (!chain.empty()) {
        // The first identity is the folder itself, which ancestors leaves out.
        chain.erase(chain.begin());
    }
    return chain;
}

std::vector<FileIdentity> folder_and_ancestors(const NativeString& path) {
    // No O_NOFOLLOW here: links in `path`, including a final one, are followed.
    return chain_up(posix::Descriptor(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
}

bool HeldFolder::is_mount_root() const {
    const int fd = static_cast<int>(handle_);
    const posix::Descriptor parent(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        return true;  // not known: taken as the more careful answer
    }
    struct stat status {};
    const std::optional<posix::MountKey> own = posix::mount_key(fd);
    const std::optional<posix::MountKey> above = posix::mount_key(parent.get());
    const bool read = ::fstat(parent.get(), &status) == 0;
    // True when anything is unreadable, when parent and folder lie on different mounts, or when
    // ".." is the folder itself, as at the root.
    return !read || !own || !above || *own != *above || identity_of(status) == identity_;
}

std::optional<std::vector<OwnEntry>> HeldFolder::entries(std::string* error) const {
    // The listing gets a descriptor of its own, opened anew on this folder,
    // so that listing twice starts from the beginning each time.
    const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        set_error(error, errno_text());
        return std::nullopt;
    }
    const posix::DirListing dir = posix::list_descriptor(fd);
    if (!dir) {
        set_error(error, errno_text());
        return std::nullopt;
    }
    std::vector<OwnEntry> entries;
    // errno is cleared before each readdir so that a null result is told apart: end of listing
    // keeps it zero, a failure sets it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW gives a link's own status; an entry gone between readdir and fstatat
        // is skipped.
        if (!is_dot_or_dot_dot(entry->d_name) &&
            ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entries.push_back({NativeString(entry->d_name), entry_status_of(status)});
        }
        errno = 0;
    }
    if (errno != 0) {
        set_error(error, errno_text());
        return std::nullopt;
    }
    return entries;
}

std::optional<HeldFolder> HeldFolder::enter(NativeView name, std::string* error) const {
    const NativeString own(name);
    const int parent = static_cast<int>(handle_);
    // kFolder's O_NOFOLLOW makes opening a link named `name` fail; step_error gives the text for
    // that failure.
    posix::Descriptor folder(::openat(parent, own.c_str(), kFolder));
    if (!folder.valid()) {
        set_error(error, *posix::step_error(parent, own));
        return std::nullopt;
    }
    struct stat status {};
    const std::optional<posix::MountKey> mount = posix::mount_key(folder.get());
    const std::optional<posix::MountKey> here = posix::mount_key(parent);
    if (::fstat(folder.get(), &status) != 0 || !mount || !here) {
        set_error(error, errno_text());
        return std::nullopt;
    }
    // Differing mount keys mean another file system is mounted on `name`.
    if (*mount != *here) {
        set_error(error, std::string(kOtherFileSystem));
        return std::nullopt;
    }
    return HeldFolder(folder.release(), join_path(path_, name), identity_of(status));
}

std::optional<EntryStatus> HeldFolder::status_following(NativeView name) const {
    struct stat status {};
    // Flags 0 follow a link, unlike the listing's own status.
    if (::fstatat(static_cast<int>(handle_), NativeString(name).c_str(), &status, 0) != 0) {
        return std::nullopt;
    }
    return entry_status_of(status);
}

OpError HeldFolder::remove_file(NativeView name) const {
    // Flags 0 remove only a non-folder; the system refuses a folder.
    if (::unlinkat(static_cast<int>(handle_), NativeString(name).c_str(), 0) != 0) {
        return errno_text();
    }
    return std::nullopt;
}

TreeOutcome HeldFolder::remove_tree(NativeView name) const {
    return posix::remove_tree_at(static_cast<int>(handle_), NativeString(name));
}

// The same walk as remove_tree, in check mode, which changes nothing.
TreeOutcome HeldFolder::check_tree_removal(NativeView name) const {
    return posix::remove_tree_at(static_cast<int>(handle_), NativeString(name), TreeMode::check);
}

}  // namespace vantorel
