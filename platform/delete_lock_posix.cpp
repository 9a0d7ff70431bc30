#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/delete_lock.h"
#include "platform/posix_descriptor.h"
#include "platform/system_error.h"

namespace vantorel {
namespace {

constexpr const char* kLockFile = "/tmp/vantorel-delete.lock";

std::string failure(int error) {
    return std::string(kLockFile) + ": " + system_error_text(error);
}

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
            error = failure(errno);
            return -1;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            error = failure(EINVAL);
            return -1;
        }
        return fd;
    }
    error = failure(EAGAIN);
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
};

std::optional<DeleteLock> DeleteLock::open(std::string& error) {
    auto state = std::make_unique<State>();
    state->file = posix::Descriptor(open_lock_file(error));
    if (!state->file.valid()) {
        return std::nullopt;
    }
    return DeleteLock(std::move(state));
}

std::optional<DeleteLock::Held> DeleteLock::take(std::stop_token stop, std::string& error) {
    using namespace std::chrono_literals;
    for (auto pause = 1ms;; pause = std::min(pause * 2, 20ms)) {
        if (!state_->file.valid()) {
            state_->file = posix::Descriptor(open_lock_file(error));
            if (!state_->file.valid()) {
                return std::nullopt;
            }
        }
        if (::flock(state_->file.get(), LOCK_EX | LOCK_NB) == 0) {
            if (still_the_lock_file(state_->file.get())) {
                return Held(this);
            }
            state_->file = posix::Descriptor(-1);  // closing it lets go
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = failure(errno);
            return std::nullopt;
        }
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
    }
}

void DeleteLock::let_go() {
    ::flock(state_->file.get(), LOCK_UN);
}

DeleteLock::DeleteLock(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeleteLock::DeleteLock(DeleteLock&&) noexcept = default;
DeleteLock& DeleteLock::operator=(DeleteLock&&) noexcept = default;
DeleteLock::~DeleteLock() = default;

DeleteLock::Held::Held(Held&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
DeleteLock::Held::~Held() {
    if (lock_ != nullptr) {
        lock_->let_go();
    }
}

}  // namespace vantorel
