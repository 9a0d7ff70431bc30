#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/replacing_file.h"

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
    return error == 0 ? OpError() : OpError(std::strerror(error));
}

// Whether the entry at `name` is something other than a file or a link: a
// device, a FIFO or a socket is written into, never replaced.
bool is_special(int folder, const NativeString& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace

OpError write_file_replacing(const NativeString& path,
                             const std::function<void(std::ostream&)>& write) {
    const auto [folder_path, name] = split(path);
    if (name.empty()) {
        return std::string(std::strerror(EISDIR));
    }
    const int folder = ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return std::string(std::strerror(errno));
    }
    if (is_special(folder, name)) {
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        ::close(folder);
        return as_op_error(fd < 0 ? errno : write_and_close(fd, write));
    }
    std::random_device random;
    const NativeString temporary =
        "." + name.substr(0, 200) + "." + std::to_string(random() % 1000000) + ".vantorel-tmp";
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : write_and_close(fd, write);
    if (fd >= 0) {
        if (error == 0 && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
            error = errno;
        }
        if (error != 0) {
            ::unlinkat(folder, temporary.c_str(), 0);
        }
    }
    ::close(folder);
    return as_op_error(error);
}

}  // namespace vantorel
