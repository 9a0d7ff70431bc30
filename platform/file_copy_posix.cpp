#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/file_copy.h"
#include "platform/file_status_posix.h"
#include "platform/hidden_names.h"
#include "platform/posix_descriptor.h"
#include "platform/system_error.h"
#include "platform/posix_tree.h"
#include "platform/temporary_file_posix.h"

namespace vantorel {
namespace {

using posix::Descriptor;

std::string error_text(int error) {
    return system_error_text(error);
}

int fd_of(std::intptr_t handle) {
    return static_cast<int>(handle);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the destination entry is the source itself, or leads to it.
bool is_source(int folder, const NativeString& name, const struct stat& source) {
    struct stat own {
    }, target{};
    return (::fstatat(folder, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(own, source)) ||
           (::fstatat(folder, name.c_str(), &target, 0) == 0 && same_file(target, source));
}

// Each piece copied is reported before the next begins: small enough to be
// reported several times a second on a slow disk, large enough to cost
// nothing on a fast one.
constexpr std::size_t kPiece = 2 << 20;

// Copies every byte, through the kernel's fast path where it has one (which
// also clones on file systems that can), else through a buffer, telling
// `watch` how far it got after each piece and `copied` the total. A call
// broken off by a signal (possible on network and FUSE file systems) is made
// again.
OpError copy_content(int from, int to, const CopyWatch& watch, std::uint64_t& copied) {
    const auto go_on = [&](std::size_t bytes) {
        copied += bytes;
        return !watch || watch(copied);
    };
    for (;;) {
        const ssize_t piece = ::copy_file_range(from, nullptr, to, nullptr, kPiece, 0);
        if (piece == 0) {
            return std::nullopt;
        }
        if (piece < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                break;
            }
            return error_text(errno);
        }
        if (!go_on(static_cast<std::size_t>(piece))) {
            return std::string(kCopyStopped);
        }
    }
    std::vector<char> buffer(1 << 16);
    std::size_t unreported = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            copied += unreported;
            return std::nullopt;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return error_text(errno);
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, got - written);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return error_text(errno);
            }
            written += put;
        }
        unreported += static_cast<std::size_t>(got);
        if (unreported >= kPiece) {
            if (!go_on(std::exchange(unreported, 0))) {
                return std::string(kCopyStopped);
            }
        }
    }
}

// The permission bits, and the times unless the source has changed since
// they were read: a copy of a file changing under the reader must not claim
// to be the version those times belong to.
bool copy_metadata(int to, const struct stat& source, bool with_times) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return ::fchmod(to, source.st_mode & 07777) == 0 && (!with_times || ::futimens(to, times) == 0);
}

// Whether the source read as `before` has changed: another status, or
// another number of bytes than its size said.
bool has_changed(int from, const struct stat& before, std::uint64_t copied) {
    struct stat after {};
    return ::fstat(from, &after) != 0 || stamp_of(after) != stamp_of(before) ||
           copied != static_cast<std::uint64_t>(before.st_size);
}

}  // namespace

std::optional<CopyFolder> CopyFolder::open(const NativeString& path, std::string* error) {
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) {
            *error = error_text(path.empty() ? ENOENT : errno);
        }
        return std::nullopt;
    }
    return CopyFolder(fd, path);
}

CopyFolder::CopyFolder(CopyFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

CopyFolder& CopyFolder::operator=(CopyFolder&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    return *this;
}

CopyFolder::~CopyFolder() {
    close();
}

void CopyFolder::close() {
    if (handle_ != kNoHandle) {
        ::close(fd_of(handle_));
        handle_ = kNoHandle;
    }
}

bool CopyFolder::has_entry(NativeView name) const {
    struct stat status {};
    return ::fstatat(fd_of(handle_), NativeString(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) ==
               0 ||
           errno != ENOENT;
}

std::optional<FileIdentity> CopyFolder::entry_identity(NativeView name) const {
    struct stat status {};
    if (::fstatat(fd_of(handle_), NativeString(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return stamp_of(status).identity;
}

std::size_t CopyFolder::remove_leftovers() const {
    const int listing = ::openat(fd_of(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (dir == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return 0;
    }
    std::vector<NativeString> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::uint64_t> process = temporary_name_owner(entry->d_name);
        if (process && !process_is_running(*process)) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::size_t removed = 0;
    for (const NativeString& leftover : stale) {
        removed += ::unlinkat(fd_of(handle_), leftover.c_str(), 0) == 0 ? 1 : 0;
    }
    return removed;
}

std::optional<CopiedFile> CopyFolder::copy(const NativeString& source, NativeView name,
                                           const CopyWatch& watch, std::string& error) const {
    if (std::optional<std::string> problem = name_problem(name)) {
        error = *problem;
        return std::nullopt;
    }
    const NativeString destination(name);
    const int into = fd_of(handle_);
    Descriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat before {};
    if (!from.valid() || ::fstat(from.get(), &before) != 0) {
        error = error_text(errno);
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        error = error_text(EINVAL);
        return std::nullopt;
    }
    if (is_source(into, destination, before)) {
        error = kSameFile;
        return std::nullopt;
    }
    auto created = posix::create_temporary_beside(into, destination, 0600);
    if (!created) {
        error = error_text(errno);
        return std::nullopt;
    }
    Descriptor to = std::move(created->first);
    // From here on the temporary file goes with the copy whatever happens.
    CopiedFile copied(*this, std::move(created->second), {}, false);
    std::uint64_t bytes = 0;
    OpError failed = copy_content(from.get(), to.get(), watch, bytes);
    copied.source_changed_ = !failed && has_changed(from.get(), before, bytes);
    struct stat written {};
    if (!failed && (!copy_metadata(to.get(), before, !copied.source_changed_) ||
                    ::fstat(to.get(), &written) != 0)) {
        failed = error_text(errno);
    }
    if (!to.close() && !failed) {
        failed = error_text(errno);
    }
    if (failed) {
        error = *failed;
        return std::nullopt;
    }
    copied.identity_ = stamp_of(written).identity;
    return copied;
}

CopiedFile::CopiedFile(CopiedFile&& other) noexcept
    : folder_(other.folder_),
      temporary_(std::exchange(other.temporary_, NativeString())),
      identity_(other.identity_),
      source_changed_(other.source_changed_) {}

CopiedFile& CopiedFile::operator=(CopiedFile&& other) noexcept {
    std::swap(folder_, other.folder_);
    std::swap(temporary_, other.temporary_);
    std::swap(identity_, other.identity_);
    std::swap(source_changed_, other.source_changed_);
    return *this;
}

CopiedFile::~CopiedFile() {
    remove_temporary();
}

void CopiedFile::remove_temporary() {
    if (!temporary_.empty()) {
        ::unlinkat(fd_of(folder_->handle_), temporary_.c_str(), 0);
        temporary_.clear();
    }
}

OpError CopiedFile::replace(NativeView name) {
    const int folder = fd_of(folder_->handle_);
    const NativeString destination(name);
    // Only a file or a link is replaced: a folder, device or pipe of that
    // name stays.
    struct stat existing {};
    if (::fstatat(folder, destination.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        return error_text(S_ISDIR(existing.st_mode) ? EISDIR : EEXIST);
    }
    // The rename replaces the destination entry itself: a link there goes,
    // its target is never written.
    if (::renameat(folder, temporary_.c_str(), folder, destination.c_str()) != 0) {
        return error_text(errno);
    }
    temporary_.clear();
    return std::nullopt;
}

OpError CopiedFile::place_new(NativeView name, bool& taken) {
    taken = false;
    if (OpError error =
            posix::rename_no_replace(fd_of(folder_->handle_), temporary_, NativeString(name))) {
        taken = errno == EEXIST;
        return taken ? std::nullopt : error;
    }
    temporary_.clear();
    return std::nullopt;
}

}  // namespace vantorel
