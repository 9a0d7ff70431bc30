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

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

struct ChosenFolder::State {
    NativeString path;
    posix::OpenTop top;
};

std::optional<ChosenFolder> ChosenFolder::open(const NativeString& path, std::string& error) {
    auto state = std::make_unique<State>();
    state->path = path;
    OpError failure;
    std::optional<posix::OpenTop> top = posix::open_top(path, failure);
    if (!top) {
        error = *failure;
        return std::nullopt;
    }
    state->top = std::move(*top);
    return ChosenFolder(std::move(state));
}

ChosenFolder::ChosenFolder(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChosenFolder::ChosenFolder(ChosenFolder&&) noexcept = default;
ChosenFolder& ChosenFolder::operator=(ChosenFolder&&) noexcept = default;
ChosenFolder::~ChosenFolder() = default;

const NativeString& ChosenFolder::path() const {
    return state_->path;
}

// The folder holding the file is held: the name is looked at, read and
// removed there, whatever happens to the folders' paths meanwhile. The
// file's status is read from its name (never following a link) and the
// file is opened only to read it, where it must still be the same file.
struct HeldFile::State {
    posix::Descriptor folder{-1};
    NativeString name;
    FileStamp stamp;
};

std::optional<HeldFile> HeldFile::open(const ChosenFolder& base, const NativeString& path,
                                       std::string& error) {
    auto state = std::make_unique<State>();
    OpError failure;
    std::optional<posix::Descriptor> parent =
        posix::open_parent_beneath(base.state_->top, base.state_->path, path, state->name, failure);
    if (!parent) {
        error = *failure;
        return std::nullopt;
    }
    state->folder = std::move(*parent);
    struct stat status {};
    if (::fstatat(state->folder.get(), state->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        error = last_error();
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode)) {
        error = std::string(kLinkOnTheWay);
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
    const int fd = ::openat(state_->folder.get(), state_->name.c_str(), kOpenToRead);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        identity_of(status) != state_->stamp.identity) {
        if (fd >= 0) {
            ::close(fd);
        }
        return std::nullopt;
    }
    return FileReader(fd, stamp_of(status));
}

bool HeldFile::at_its_name() const {
    struct stat named {};
    return ::fstatat(state_->folder.get(), state_->name.c_str(), &named, AT_SYMLINK_NOFOLLOW) ==
               0 &&
           identity_of(named) == state_->stamp.identity;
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
