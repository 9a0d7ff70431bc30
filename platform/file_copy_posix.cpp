#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/posix_descriptor.h"
#include "platform/system_error.h"
#include "platform/temporary_file_posix.h"

namespace vantorel {
namespace {

using posix::Descriptor;

std::string error_text(int error) {
    return system_error_text(error);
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
// `watch` how far it got after each piece. A call broken off by a signal
// (possible on network and FUSE file systems) is made again.
OpError copy_content(int from, int to, const CopyWatch& watch) {
    std::uint64_t copied = 0;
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

bool copy_metadata(int to, const struct stat& source) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return ::fchmod(to, source.st_mode & 07777) == 0 && ::futimens(to, times) == 0;
}

}  // namespace

OpError copy_file_replacing(const NativeString& source, const NativeString& folder, NativeView name,
                            const CopyWatch& watch) {
    if (std::optional<std::string> problem = name_problem(name)) {
        return problem;
    }
    const NativeString destination(name);
    Descriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (!from.valid() || ::fstat(from.get(), &status) != 0) {
        return error_text(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return error_text(EINVAL);
    }
    const Descriptor into(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!into.valid()) {
        return error_text(errno);
    }
    if (is_source(into.get(), destination, status)) {
        return std::string(kSameFile);
    }
    // Only a file or a link is replaced: a folder, device or pipe of that
    // name stays.
    struct stat existing {};
    if (::fstatat(into.get(), destination.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        return error_text(S_ISDIR(existing.st_mode) ? EISDIR : EEXIST);
    }
    auto created = posix::create_temporary_beside(into.get(), destination, 0600);
    if (!created) {
        return error_text(errno);
    }
    Descriptor to = std::move(created->first);
    const NativeString* temporary = &created->second;
    OpError failed = copy_content(from.get(), to.get(), watch);
    if (!failed && !copy_metadata(to.get(), status)) {
        failed = error_text(errno);
    }
    if (!to.close() && !failed) {
        failed = error_text(errno);
    }
    if (failed) {
        ::unlinkat(into.get(), temporary->c_str(), 0);
        return failed;
    }
    // The rename replaces the destination entry itself: a link there goes,
    // its target is never written.
    if (::renameat(into.get(), temporary->c_str(), into.get(), destination.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(into.get(), temporary->c_str(), 0);
        return error_text(error);
    }
    return std::nullopt;
}

}  // namespace vantorel
