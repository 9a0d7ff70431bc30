#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/posix_descriptor.h"

namespace vantorel {
namespace {

using posix::Descriptor;

// O_PATH enters a folder that may be searched but not listed, which is all a
// removal needs.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

OpError last_error() {
    return std::string(std::strerror(errno));
}

// The error of a failed step into `name`: a link there is named as such,
// anything else is the system's text.
OpError step_error(int parent, const NativeString& name) {
    const int error = errno;
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        return std::string(kLinkOnTheWay);
    }
    return std::string(std::strerror(error));
}

// Enters the folders from `base` down to the parent of `path`'s last name,
// never following a link below `base`. Sets `last` to that name.
std::optional<Descriptor> open_parent(const NativeString& base, const NativeString& path,
                                      NativeString& last, OpError& error) {
    const auto names = detail::names_below(base, path);
    if (!names) {
        error = std::string(kNotBelowBase);
        return std::nullopt;
    }
    // The chosen folder itself is used as typed, link or not: it is what the
    // user picked and what the scan walked.
    Descriptor folder(::open(base.c_str(), kFolderOnly));
    if (!folder.valid()) {
        error = last_error();
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        const NativeString name((*names)[i]);
        Descriptor next(::openat(folder.get(), name.c_str(), kFolderOnly | O_NOFOLLOW));
        if (!next.valid()) {
            error = step_error(folder.get(), name);
            return std::nullopt;
        }
        folder = std::move(next);
    }
    last = NativeString(names->back());
    return folder;
}

OpError remove_beneath(const NativeString& base, const NativeString& path, int flags) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    // unlinkat never follows the last name: a link goes as a link, and
    // AT_REMOVEDIR refuses a link to a folder (ENOTDIR) and any content.
    if (::unlinkat(parent->get(), name.c_str(), flags) != 0) {
        return last_error();
    }
    return std::nullopt;
}

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// A folder being emptied: its listing, and its name in the folder above.
struct OpenLevel {
    std::unique_ptr<DIR, CloseDir> listing;
    NativeString name;
    int fd() const { return ::dirfd(listing.get()); }
};

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool is_real_folder(int parent, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type == DT_DIR;  // a link is DT_LNK, whatever it points to
    }
    struct stat status {};
    return ::fstatat(parent, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

// Opens folder `name` of `parent` for listing, refusing a link (it may have
// been swapped in since the listing) and another file system mounted there.
OpError enter_folder(int parent, const NativeString& name, dev_t device,
                     std::vector<OpenLevel>& stack) {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return step_error(parent, name);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_dev != device) {
        ::close(fd);
        return std::string(kOtherFileSystem);
    }
    std::unique_ptr<DIR, CloseDir> listing(::fdopendir(fd));
    if (!listing) {
        ::close(fd);
        return last_error();
    }
    stack.push_back({std::move(listing), name});
    return std::nullopt;
}

// Depth first with one open listing per level; entries are removed as they
// are met, each folder once it has been emptied.
OpError remove_tree_at(int parent, const NativeString& name) {
    struct stat own {};
    if (::fstatat(parent, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return last_error();
    }
    if (!S_ISDIR(own.st_mode)) {
        return ::unlinkat(parent, name.c_str(), 0) == 0 ? std::nullopt : last_error();
    }
    std::vector<OpenLevel> stack;
    if (OpError error = enter_folder(parent, name, own.st_dev, stack)) {
        return error;
    }
    while (!stack.empty()) {
        OpenLevel& top = stack.back();
        errno = 0;
        if (const dirent* entry = ::readdir(top.listing.get())) {
            if (is_dot_or_dot_dot(entry->d_name)) {
                continue;
            }
            OpError error;
            if (is_real_folder(top.fd(), *entry)) {
                error = enter_folder(top.fd(), entry->d_name, own.st_dev, stack);
            } else if (::unlinkat(top.fd(), entry->d_name, 0) != 0) {
                error = last_error();
            }
            if (error) {
                return error;
            }
            continue;
        }
        if (errno != 0) {
            return last_error();
        }
        const NativeString emptied = std::move(top.name);
        stack.pop_back();
        const int above = stack.empty() ? parent : stack.back().fd();
        if (::unlinkat(above, emptied.c_str(), AT_REMOVEDIR) != 0) {
            return last_error();
        }
    }
    return std::nullopt;
}

}  // namespace

OpError remove_tree_beneath(const NativeString& base, const NativeString& path) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    return remove_tree_at(parent->get(), name);
}

OpError rename_beneath(const NativeString& base, const NativeString& path, NativeView new_name) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    const NativeString target(new_name);
    if (::renameat2(parent->get(), name.c_str(), parent->get(), target.c_str(), RENAME_NOREPLACE) ==
        0) {
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return last_error();
    }
    // A file system without the no-replace rename: a new hard link cannot
    // replace anything either, and the old name goes only once it exists.
    if (::linkat(parent->get(), name.c_str(), parent->get(), target.c_str(), 0) != 0) {
        return last_error();
    }
    if (::unlinkat(parent->get(), name.c_str(), 0) != 0) {
        const OpError unlink_error = last_error();
        ::unlinkat(parent->get(), target.c_str(), 0);
        return unlink_error;
    }
    return std::nullopt;
}

OpError delete_file_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, 0);
}

OpError remove_empty_folder_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, AT_REMOVEDIR);
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace vantorel
