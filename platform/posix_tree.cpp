#include "platform/posix_tree.h"

#include "platform/dot_names.h"
#include "platform/system_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace vantorel::posix {
namespace {

// Folders on the way are only passed through.
constexpr int kPassThrough = O_PATH | O_DIRECTORY | O_CLOEXEC;

OpError last_error() {
    return std::string(system_error_text(errno));
}

// A folder being emptied: its listing, its name in the folder above, and
// whether something in it stays (so that it stays too).
struct OpenLevel {
    DirListing listing;
    NativeString name;
    bool keeps_content = false;
    int fd() const { return ::dirfd(listing.get()); }
};

enum class EntryKind { folder, removable, special };

// What entry `entry` of `parent` is itself: a real folder, a file or link
// (removed as itself), or a socket, FIFO or device (left alone).
EntryKind kind_of(int parent, const dirent& entry) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat status {};
        if (::fstatat(parent, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return EntryKind::removable;  // gone, or unreadable: the removal says why
        }
        type = IFTODT(status.st_mode);
    }
    switch (type) {
        case DT_DIR:
            return EntryKind::folder;  // a link is DT_LNK, whatever it points to
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            return EntryKind::special;
        default:
            return EntryKind::removable;
    }
}

// Removes the folders and files of one tree below the open folder
// `parent`, remembering the first failure and going on with the rest.
class TreeRemoval {
public:
    TreeRemoval(int parent, MountKey mount, TreeMode mode)
        : parent_(parent), mount_(mount), mode_(mode) {}

    TreeOutcome run(const NativeString& name) {
        if (enter(parent_, name)) {
            while (!stack_.empty()) {
                step();
            }
        }
        return std::move(outcome_);
    }

private:
    // Opens folder `name` of `parent` for listing, refusing a link (it may
    // have been swapped in since it was listed) and another mount.
    bool enter(int parent, const NativeString& name) {
        const int fd =
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return fail(step_error(parent, name));
        }
        const std::optional<MountKey> key = mount_key(fd);
        if (!key || *key != mount_) {
            ::close(fd);
            return fail(std::string(kOtherFileSystem));
        }
        DirListing listing = list_descriptor(fd);
        if (!listing) {
            return fail(last_error());
        }
        stack_.push_back({std::move(listing), name});
        return true;
    }

    // Handles the next entry of the innermost folder, or removes that folder
    // once it has been listed to the end.
    void step() {
        OpenLevel& top = stack_.back();
        errno = 0;
        if (const dirent* entry = ::readdir(top.listing.get())) {
            if (is_dot_or_dot_dot(entry->d_name)) {
                return;
            }
            switch (kind_of(top.fd(), *entry)) {
                case EntryKind::folder:
                    enter(top.fd(), entry->d_name);
                    break;
                case EntryKind::special:
                    ++outcome_.special_left;
                    top.keeps_content = true;
                    break;
                case EntryKind::removable:
                    unlink(top.fd(), entry->d_name, 0);
                    break;
            }
            return;
        }
        const bool listed = errno == 0;
        if (!listed) {
            fail(last_error());
        }
        const NativeString emptied = std::move(top.name);
        const bool kept = !listed || top.keeps_content;
        stack_.pop_back();
        if (listed) {
            unlink(stack_.empty() ? parent_ : stack_.back().fd(), emptied.c_str(), AT_REMOVEDIR,
                   kept);
        } else if (!stack_.empty()) {
            stack_.back().keeps_content = true;
        }
    }

    // Removes `name` of `folder`. A folder that was to keep some of its
    // content stays without a failure of its own.
    void unlink(int folder, const char* name, int flags, bool keeps_content = false) {
        if (mode_ == TreeMode::check || ::unlinkat(folder, name, flags) == 0) {
            return;
        }
        const bool not_empty = flags == AT_REMOVEDIR && (errno == ENOTEMPTY || errno == EEXIST);
        if (not_empty && keeps_content) {
            if (!stack_.empty()) {
                stack_.back().keeps_content = true;
            }
            return;
        }
        fail(last_error());
    }

    // Keeps the first failure; the folder being emptied keeps what failed.
    bool fail(OpError error) {
        if (!outcome_.error) {
            outcome_.error = std::move(error);
        }
        if (!stack_.empty()) {
            stack_.back().keeps_content = true;
        }
        return false;
    }

    int parent_;
    MountKey mount_;
    TreeMode mode_;
    std::vector<OpenLevel> stack_;
    TreeOutcome outcome_;
};

}  // namespace

std::optional<MountKey> mount_key(int fd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0) {
        return std::nullopt;
    }
    const std::uint64_t device = (std::uint64_t{status.stx_dev_major} << 32) | status.stx_dev_minor;
    return MountKey{device, (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0};
}

std::optional<OpenTop> open_top(const NativeString& base, OpError& error) {
    Descriptor fd(::open(base.c_str(), kPassThrough));
    const std::optional<MountKey> mount = fd.valid() ? mount_key(fd.get()) : std::nullopt;
    if (!mount) {
        error = last_error();
        return std::nullopt;
    }
    return OpenTop{std::move(fd), *mount};
}

std::optional<Descriptor> open_parent_beneath(const OpenTop& top, NativeView base,
                                              const NativeString& path, NativeString& last,
                                              OpError& error) {
    const auto names = detail::names_below(base, path);
    if (!names) {
        error = std::string(kNotBelowBase);
        return std::nullopt;
    }
    last = NativeString(names->back());
    if (names->size() == 1) {
        Descriptor folder(::fcntl(top.fd.get(), F_DUPFD_CLOEXEC, 0));
        if (!folder.valid()) {
            error = last_error();
            return std::nullopt;
        }
        return folder;
    }
    Descriptor folder(-1);
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        const int at = folder.valid() ? folder.get() : top.fd.get();
        const NativeString name((*names)[i]);
        Descriptor next(::openat(at, name.c_str(), kPassThrough | O_NOFOLLOW));
        if (!next.valid()) {
            error = step_error(at, name);
            return std::nullopt;
        }
        folder = std::move(next);
    }
    // Mount IDs are never shared: a parent in the top's mount was reached
    // without crossing into any other on the way.
    const std::optional<MountKey> mount = mount_key(folder.get());
    if (!mount || *mount != top.mount) {
        error = mount ? std::string(kOtherFileSystem) : last_error();
        return std::nullopt;
    }
    return folder;
}

std::optional<Descriptor> open_parent_beneath(const NativeString& base, const NativeString& path,
                                              NativeString& last, OpError& error) {
    const std::optional<OpenTop> top = open_top(base, error);
    if (!top) {
        return std::nullopt;
    }
    return open_parent_beneath(*top, base, path, last, error);
}

int open_by_long_path(const NativeString& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) {
        return fd;
    }
    // Pieces that each fit the limit, cut at separators; every piece but the
    // last is a folder on the way.
    int folder = AT_FDCWD;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.size();
        if (end - start >= PATH_MAX) {
            end = path.rfind('/', start + PATH_MAX - 1);
            if (end == NativeString::npos || end <= start) {
                errno = ENAMETOOLONG;
                break;
            }
        }
        const bool last = end == path.size();
        const NativeString piece = path.substr(start, end - start);
        const int next = ::openat(folder, piece.c_str(), last ? flags : kPassThrough);
        const int error = errno;
        if (folder != AT_FDCWD) {
            ::close(folder);
        }
        if (next < 0 || last) {
            errno = error;
            return next;
        }
        folder = next;
        start = end + 1;
    }
    if (folder != AT_FDCWD) {
        ::close(folder);
    }
    return -1;
}

OpError rename_no_replace(int folder, const NativeString& from, const NativeString& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return last_error();
    }
    // A file system without the no-replace rename: a new hard link cannot
    // replace anything either, and the old name goes only once it exists.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
        return last_error();
    }
    if (::unlinkat(folder, from.c_str(), 0) != 0) {
        const OpError unlink_error = last_error();
        ::unlinkat(folder, to.c_str(), 0);
        return unlink_error;
    }
    return std::nullopt;
}

OpError step_error(int parent, const NativeString& name) {
    const int error = errno;
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        return std::string(kLinkOnTheWay);
    }
    return std::string(system_error_text(error));
}

TreeOutcome remove_tree_at(int parent, const NativeString& name, TreeMode mode) {
    struct stat own {};
    if (::fstatat(parent, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return {last_error()};
    }
    if (!S_ISDIR(own.st_mode)) {
        if (!S_ISREG(own.st_mode) && !S_ISLNK(own.st_mode)) {
            return {std::nullopt, 1};  // a socket, FIFO or device stays
        }
        if (mode == TreeMode::check || ::unlinkat(parent, name.c_str(), 0) == 0) {
            return {};
        }
        return {last_error()};
    }
    const std::optional<MountKey> mount = mount_key(parent);
    if (!mount) {
        return {last_error()};
    }
    return TreeRemoval(parent, *mount, mode).run(name);
}

}  // namespace vantorel::posix
