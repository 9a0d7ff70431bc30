#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/file_status_posix.h"
#include "platform/hidden_names.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_tree.h"
#include "platform/set_aside_file.h"

namespace vantorel {
namespace {

using posix::Descriptor;

// O_PATH enters a folder that may be searched but not listed, which is all a
// removal needs.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

OpError last_error() {
    return std::string(std::strerror(errno));
}

// Enters the folders from `base` down to the parent of `path`'s last name,
// never following a link below `base`. Sets `last` to that name.
std::optional<Descriptor> open_parent(const NativeString& base, const NativeString& path,
                                      NativeString& last, OpError& error) {
    const auto names = detail::names_below(base, path);
    if (!names) {
        error = std::string(kNotBelowBase);
        return std::nullopt;
    }
    // The chosen folder itself is used as typed, link or not: it is what the
    // user picked and what the scan walked.
    Descriptor folder(::open(base.c_str(), kFolderOnly));
    if (!folder.valid()) {
        error = last_error();
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        const NativeString name((*names)[i]);
        Descriptor next(::openat(folder.get(), name.c_str(), kFolderOnly | O_NOFOLLOW));
        if (!next.valid()) {
            error = posix::step_error(folder.get(), name);
            return std::nullopt;
        }
        folder = std::move(next);
    }
    last = NativeString(names->back());
    return folder;
}

using posix::rename_no_replace;

OpError remove_beneath(const NativeString& base, const NativeString& path, int flags) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    // unlinkat never follows the last name: a link goes as a link, and
    // AT_REMOVEDIR refuses a link to a folder (ENOTDIR) and any content.
    if (::unlinkat(parent->get(), name.c_str(), flags) != 0) {
        return last_error();
    }
    return std::nullopt;
}

}  // namespace

OpError remove_tree_beneath(const NativeString& base, const NativeString& path) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    return posix::remove_tree_at(parent->get(), name).error;
}

OpError rename_beneath(const NativeString& base, const NativeString& path, NativeView new_name) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = open_parent(base, path, name, error);
    if (!parent) {
        return error;
    }
    return rename_no_replace(parent->get(), name, NativeString(new_name));
}

OpError delete_file_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, 0);
}

OpError remove_empty_folder_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, AT_REMOVEDIR);
}

bool is_lack_of_rights(std::string_view error) {
    return error == std::strerror(EACCES) || error == std::strerror(EPERM);
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

// The moved file's folder is held open from the move on: it is deleted or
// put back there, whatever happens to the path meanwhile.
struct SetAsideFile::State {
    posix::Descriptor folder{-1};
    NativeString name;    // its own name
    NativeString hidden;  // the name it is moved aside to
    FileStamp stamp;
    bool settled = false;  // deleted or put back
};

std::optional<SetAsideFile> SetAsideFile::move_aside(const NativeString& base,
                                                     const NativeString& path, std::string& error) {
    auto state = std::make_unique<State>();
    OpError failure;
    std::optional<Descriptor> parent = open_parent(base, path, state->name, failure);
    if (!parent) {
        error = *failure;
        return std::nullopt;
    }
    state->folder = std::move(*parent);
    const int folder = state->folder.get();
    struct stat before {};
    if (::fstatat(folder, state->name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
        error = *last_error();
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        error = std::strerror(S_ISDIR(before.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        state->hidden = set_aside_name(state->name, random(), NAME_MAX);
        failure = rename_no_replace(folder, state->name, state->hidden);
        if (!failure || errno != EEXIST || attempt == 8) {
            break;
        }
    }
    if (failure) {
        error = *failure;
        return std::nullopt;
    }
    SetAsideFile moved(std::move(state));
    // What was moved must be what was looked at: another process may have
    // replaced the name in between.
    struct stat after {};
    if (::fstatat(folder, moved.state_->hidden.c_str(), &after, AT_SYMLINK_NOFOLLOW) != 0 ||
        after.st_dev != before.st_dev || after.st_ino != before.st_ino) {
        error = std::strerror(ESTALE);
        return std::nullopt;  // the destructor puts it back
    }
    moved.state_->stamp = stamp_of(before);
    return moved;
}

SetAsideFile::SetAsideFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
SetAsideFile::SetAsideFile(SetAsideFile&&) noexcept = default;

SetAsideFile::~SetAsideFile() {
    if (state_ && !state_->settled) {
        put_back();
    }
}

const FileStamp& SetAsideFile::stamp() const {
    return state_->stamp;
}

std::optional<FileReader> SetAsideFile::read() const {
    const int fd = ::openat(state_->folder.get(), state_->hidden.c_str(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return std::nullopt;
    }
    return FileReader(fd, stamp_of(status));
}

OpError SetAsideFile::remove() {
    if (::unlinkat(state_->folder.get(), state_->hidden.c_str(), 0) != 0) {
        return last_error();
    }
    state_->settled = true;
    return std::nullopt;
}

OpError SetAsideFile::put_back() {
    if (OpError error = rename_no_replace(state_->folder.get(), state_->hidden, state_->name)) {
        return *error + "，文件保留为 " + display_text(state_->hidden);
    }
    state_->settled = true;
    return std::nullopt;
}

}  // namespace vantorel
