#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_ops.h"

namespace vantorel {
namespace {

// O_PATH enters a folder that may be searched but not listed, which is all a
// removal needs.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }

private:
    int fd_;
};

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

}  // namespace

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
