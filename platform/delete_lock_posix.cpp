#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/delete_lock.h"
#include "platform/posix_descriptor.h"
#include "platform/system_error.h"

namespace vantorel {
namespace {

constexpr const char* kLockFile = "/tmp/vantorel-delete.lock";

// Opens the lock file, making it when missing. Never through a link, and
// never anything but a regular file: whoever made the name first (another
// user, or someone hoping to make us block on a FIFO) cannot redirect us.
int open_lock_file(std::string& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(kLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(kLockFile, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444);
            if (fd < 0 && errno == EEXIST) {
                continue;  // made by another process meanwhile
            }
        }
        if (fd < 0) {
            error = std::string(kLockFile) + ": " + system_error_text(errno);
            return -1;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            error = std::string(kLockFile) + ": " + system_error_text(EINVAL);
            return -1;
        }
        return fd;
    }
    error = std::string(kLockFile) + ": " + system_error_text(EAGAIN);
    return -1;
}

// Whether the lock file's name still names the file `fd` holds: one removed
// and made again (by its owner) is another file, and a lock on the old one
// no longer keeps anyone out.
bool still_the_lock_file(int fd) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(kLockFile, &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

struct DeleteLock::State {
    posix::Descriptor file{-1};
    ~State() {
        if (file.valid()) {
            ::flock(file.get(), LOCK_UN);
        }
    }
};

std::optional<DeleteLock> DeleteLock::take(std::stop_token stop, std::string& error) {
    auto state = std::make_unique<State>();
    using namespace std::chrono_literals;
    for (auto pause = 1ms;; pause = std::min(pause * 2, 20ms)) {
        if (!state->file.valid()) {
            state->file = posix::Descriptor(open_lock_file(error));
            if (!state->file.valid()) {
                return std::nullopt;
            }
        }
        if (::flock(state->file.get(), LOCK_EX | LOCK_NB) == 0) {
            if (still_the_lock_file(state->file.get())) {
                return DeleteLock(std::move(state));
            }
            ::flock(state->file.get(), LOCK_UN);
            state->file = posix::Descriptor(-1);
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = std::string(kLockFile) + ": " + system_error_text(errno);
            return std::nullopt;
        }
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
    }
}

DeleteLock::DeleteLock(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeleteLock::DeleteLock(DeleteLock&&) noexcept = default;
DeleteLock& DeleteLock::operator=(DeleteLock&&) noexcept = default;
DeleteLock::~DeleteLock() = default;

}  // namespace vantorel
