#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix_descriptor.h"
#include "platform/replacing_file.h"
#include "platform/system_error.h"
#include "platform/temporary_file_posix.h"

namespace vantorel {
namespace {

// The folder part of `path` ("." for a bare name) and its last name.
std::pair<NativeString, NativeString> split(const NativeString& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == NativeString::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool write_all(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes everything into `fd` and closes it; the first error, or 0.
int write_and_close(int fd, const std::function<void(std::ostream&)>& write) {
    int error = 0;
    {
        detail::SinkBuffer buffer(
            [&](const char* data, std::size_t size) { return write_all(fd, data, size, error); });
        std::ostream out(&buffer);
        write(out);
        out.flush();
        if (!out && error == 0) {
            error = EIO;
        }
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

OpError as_op_error(int error) {
    return error == 0 ? OpError() : OpError(system_error_text(error));
}

// Whether the entry at `name` is a device, a FIFO or a socket, itself or
// behind a link (/dev/stdout is a link to one): such an entry is written
// into, never replaced.
bool is_special(int folder, const NativeString& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, 0) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

// The permission bits of the regular file at `name`, if there is one: a
// report written over it keeps them.
std::optional<mode_t> replaced_mode(int folder, const NativeString& name) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status.st_mode & 07777;
}

}  // namespace

OpError write_file_replacing(const NativeString& path,
                             const std::function<void(std::ostream&)>& write) {
    const auto [folder_path, name] = split(path);
    if (name.empty()) {
        return std::string(system_error_text(EISDIR));
    }
    const posix::Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return std::string(system_error_text(errno));
    }
    if (is_special(folder.get(), name)) {
        const int fd = ::openat(folder.get(), name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return as_op_error(fd < 0 ? errno : write_and_close(fd, write));
    }
    // A report stopped before it replaced the old one (the program was
    // killed) leaves its temporary file: the next one clears it away.
    posix::remove_stale_temporaries(folder.get(), name);
    const std::optional<mode_t> mode = replaced_mode(folder.get(), name);
    auto temporary = posix::create_temporary_beside(folder.get(), name, 0666);
    if (!temporary) {
        return as_op_error(errno);
    }
    auto& [file, temporary_path] = *temporary;
    int error = mode && ::fchmod(file.get(), *mode) != 0 ? errno : 0;
    if (error == 0) {
        error = write_and_close(file.release(), write);
    }
    if (error == 0 &&
        ::renameat(folder.get(), temporary_path.c_str(), folder.get(), name.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder.get(), temporary_path.c_str(), 0);
    }
    return as_op_error(error);
}

}  // namespace vantorel
