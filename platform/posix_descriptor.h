#pragma once
// A POSIX file descriptor, and a folder listing, that close themselves.

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace vantorel::posix {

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
    // Gives the descriptor up to the caller, who closes it.
    int release() { return std::exchange(fd_, -1); }
    // Closes now, reporting what close reports (a delayed write error).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

struct CloseDir {
    void operator()(DIR* listing) const { ::closedir(listing); }
};
using DirListing = std::unique_ptr<DIR, CloseDir>;

// Lists the folder open as `fd`, taking the descriptor: it closes with the
// listing, or at once when the folder cannot be listed (errno says why).
inline DirListing list_descriptor(int fd) {
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return DirListing(listing);
}

}  // namespace vantorel::posix
