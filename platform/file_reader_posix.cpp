/*
 * Opens, reads and closes a FileReader with POSIX calls. open checks the kind on the descriptor it
 * opened, so a path swapped for a FIFO or a device since the scan is refused, and it takes the
 * stamp from that same status. read repeats short reads until the buffer is full or the file ends,
 * and close may be called again after it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_reader.h"
#include "platform/file_status_posix.h"

namespace vantorel {

std::optional<FileReader> FileReader::open(const NativeString& path, Failure* why) {
    const auto fail = [why](Failure failure) {
        if (why != nullptr) {
            *why = failure;
        }
        return std::nullopt;
    };
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for
    // a writer; it has no effect on reading a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing entry, a path through something that is not a folder, or a link loop all count
        // as gone, just as a dangling link does.
        const bool gone = errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
        return fail(gone              ? Failure::gone
                    : errno == EISDIR ? Failure::not_a_file
                                      : Failure::unreadable);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(Failure::not_a_file);
    }
    return FileReader(fd, stamp_of(status));
}

std::optional<std::size_t> FileReader::read(std::span<std::byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t n =
            ::read(static_cast<int>(handle_), buffer.data() + filled, buffer.size() - filled);
        if (n < 0) {
            // A signal that arrives before any byte is read interrupts the call without loss, so
            // the read is retried.
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

void FileReader::close() {
    if (handle_ != kNoHandle) {
        ::close(static_cast<int>(handle_));
        handle_ = kNoHandle;
    }
}

}  // namespace vantorel
