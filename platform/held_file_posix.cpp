#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_status_posix.h"
#include "platform/held_file.h"
#include "platform/posix_tree.h"
#include "platform/system_error.h"

namespace vantorel {
namespace {

// Reading never blocks on a FIFO swapped in, nor makes a terminal ours.
constexpr int kOpenToRead = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

std::string last_error() {
    return system_error_text(errno);
}

}  // namespace

// The folder holding the file is held as well: the name is checked and
// removed there, whatever happens to the folders' paths meanwhile.
struct HeldFile::State {
    posix::Descriptor folder{-1};
    posix::Descriptor file{-1};
    NativeString name;
    FileStamp stamp;
};

std::optional<HeldFile> HeldFile::open(const NativeString& base, const NativeString& path,
                                       std::string& error) {
    auto state = std::make_unique<State>();
    OpError failure;
    std::optional<posix::Descriptor> parent =
        posix::open_parent_beneath(base, path, state->name, failure);
    if (!parent) {
        error = *failure;
        return std::nullopt;
    }
    state->folder = std::move(*parent);
    state->file =
        posix::Descriptor(::openat(state->folder.get(), state->name.c_str(), kOpenToRead));
    if (!state->file.valid()) {
        // O_NOFOLLOW fails on a link with ELOOP: say what it is.
        error = *posix::step_error(state->folder.get(), state->name);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(state->file.get(), &status) != 0) {
        error = last_error();
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = system_error_text(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    state->stamp = stamp_of(status);
    return HeldFile(std::move(state));
}

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&&) noexcept = default;
HeldFile& HeldFile::operator=(HeldFile&&) noexcept = default;
HeldFile::~HeldFile() = default;

const FileStamp& HeldFile::stamp() const {
    return state_->stamp;
}

std::optional<FileReader> HeldFile::read() const {
    // A reader of its own over the same open file, from the start: each
    // reader is used to its end before the next is asked for.
    const int fd = ::fcntl(state_->file.get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return FileReader(fd, stamp_of(status));
}

bool HeldFile::at_its_name() const {
    struct stat named {};
    return ::fstatat(state_->folder.get(), state_->name.c_str(), &named, AT_SYMLINK_NOFOLLOW) ==
               0 &&
           FileIdentity{static_cast<std::uint64_t>(named.st_dev),
                        static_cast<std::uint64_t>(named.st_ino)} == state_->stamp.identity;
}

OpError HeldFile::remove() {
    // POSIX removes names, not files: the name is checked to name this file
    // right before it goes. Copies of this program wait for each other (see
    // DeleteLock); only another program renaming a file onto this name in
    // between the two calls could slip through.
    if (!at_its_name()) {
        return std::string(kReplacedMeanwhile);
    }
    if (::unlinkat(state_->folder.get(), state_->name.c_str(), 0) != 0) {
        return last_error();
    }
    return std::nullopt;
}

}  // namespace vantorel
