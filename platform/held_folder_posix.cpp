#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/entry_status_posix.h"
#include "platform/held_folder.h"
#include "platform/posix_tree.h"
#include "platform/system_error.h"

namespace vantorel {
namespace {

// Listing needs a descriptor opened for reading, not O_PATH.
constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string errno_text() {
    return system_error_text(errno);
}

void set_error(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The identities of the folder open as `fd` and of every folder above it,
// walking "..", up to the root; empty when one cannot be read. Takes `fd`.
std::vector<FileIdentity> chain_up(int fd) {
    std::vector<FileIdentity> chain;
    while (fd >= 0) {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            ::close(fd);
            return {};
        }
        const FileIdentity identity = identity_of(status);
        if (!chain.empty() && chain.back() == identity) {  // the root is its own parent
            ::close(fd);
            return chain;
        }
        chain.push_back(identity);
        const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = parent;
    }
    return {};
}

}  // namespace

std::optional<HeldFolder> HeldFolder::open(const NativeString& path, std::string* error) {
    const int fd = path.empty() ? -1 : ::open(path.c_str(), kFolder);
    if (fd < 0) {
        struct stat own {};
        const bool link = errno == ELOOP || (errno == ENOTDIR && ::lstat(path.c_str(), &own) == 0 &&
                                             S_ISLNK(own.st_mode));
        set_error(error, link ? std::string(kLinkNotFolder) : errno_text());
        return std::nullopt;
    }
    struct stat status {};
    const std::optional<posix::MountKey> mount = posix::mount_key(fd);
    if (::fstat(fd, &status) != 0 || !mount) {
        set_error(error, errno_text());
        ::close(fd);
        return std::nullopt;
    }
    return HeldFolder(fd, path, identity_of(status));
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      identity_(other.identity_) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    std::swap(identity_, other.identity_);
    return *this;
}

HeldFolder::~HeldFolder() {
    close();
}

void HeldFolder::close() {
    if (handle_ != kNoHandle) {
        ::close(static_cast<int>(handle_));
        handle_ = kNoHandle;
    }
}

std::vector<FileIdentity> HeldFolder::ancestors() const {
    std::vector<FileIdentity> chain = chain_up(::dup(static_cast<int>(handle_)));
    if (!chain.empty()) {
        chain.erase(chain.begin());
    }
    return chain;
}

std::vector<FileIdentity> folder_and_ancestors(const NativeString& path) {
    return chain_up(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool HeldFolder::is_mount_root() const {
    const int fd = static_cast<int>(handle_);
    const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        return true;  // not known: taken as the more careful answer
    }
    struct stat status {};
    const std::optional<posix::MountKey> own = posix::mount_key(fd);
    const std::optional<posix::MountKey> above = posix::mount_key(parent);
    const bool read = ::fstat(parent, &status) == 0;
    ::close(parent);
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
    const std::unique_ptr<DIR, CloseDir> dir(::fdopendir(fd));
    if (!dir) {
        set_error(error, errno_text());
        ::close(fd);
        return std::nullopt;
    }
    std::vector<OwnEntry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat status {};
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
    const int fd = ::openat(parent, own.c_str(), kFolder);
    if (fd < 0) {
        set_error(error, *posix::step_error(parent, own));
        return std::nullopt;
    }
    struct stat status {};
    const std::optional<posix::MountKey> mount = posix::mount_key(fd);
    const std::optional<posix::MountKey> here = posix::mount_key(parent);
    if (::fstat(fd, &status) != 0 || !mount || !here) {
        set_error(error, errno_text());
        ::close(fd);
        return std::nullopt;
    }
    if (*mount != *here) {
        set_error(error, std::string(kOtherFileSystem));
        ::close(fd);
        return std::nullopt;
    }
    return HeldFolder(fd, join_path(path_, name), identity_of(status));
}

std::optional<EntryStatus> HeldFolder::status_following(NativeView name) const {
    struct stat status {};
    if (::fstatat(static_cast<int>(handle_), NativeString(name).c_str(), &status, 0) != 0) {
        return std::nullopt;
    }
    return entry_status_of(status);
}

OpError HeldFolder::remove_file(NativeView name) const {
    if (::unlinkat(static_cast<int>(handle_), NativeString(name).c_str(), 0) != 0) {
        return errno_text();
    }
    return std::nullopt;
}

TreeOutcome HeldFolder::remove_tree(NativeView name) const {
    return posix::remove_tree_at(static_cast<int>(handle_), NativeString(name));
}

TreeOutcome HeldFolder::check_tree_removal(NativeView name) const {
    return posix::remove_tree_at(static_cast<int>(handle_), NativeString(name),
                                 posix::TreeMode::check);
}

}  // namespace vantorel
