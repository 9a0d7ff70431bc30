#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dot_names.h"
#include "platform/folder_reader.h"
#include "platform/posix_tree.h"

namespace vantorel::detail {
namespace {

// An open folder listing; closes its descriptor when it goes out of scope.
class FolderReader {
public:
    explicit FolderReader(const NativeString& path, const WalkFence* stay_on = nullptr) {
        const int fd = posix::open_by_long_path(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && stay_on != nullptr && !on_file_system(fd, *stay_on)) {
            ::close(fd);
            outside_ = true;
            return;
        }
        if (fd >= 0) {
            dir_ = ::fdopendir(fd);
            if (dir_ == nullptr) {
                ::close(fd);
            }
        }
        error_ = dir_ == nullptr ? errno : 0;
    }
    ~FolderReader() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool is_open() const { return dir_ != nullptr; }
    // Why it could not be opened, or why the listing stopped early.
    FolderRead outcome() const {
        if (outside_) {
            return FolderRead::other_file_system;
        }
        switch (error_) {
            case 0:
                return FolderRead::listed;
            case ENOENT:
            case ENOTDIR:
                return FolderRead::gone;
            case EMFILE:
            case ENFILE:
                return FolderRead::out_of_handles;
            default:
                return FolderRead::unreadable;
        }
    }
    int fd() const { return ::dirfd(dir_); }
    const dirent* next() {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir_);
            if (entry == nullptr) {
                error_ = errno;
            }
            if (entry == nullptr || !is_dot_or_dot_dot(entry->d_name)) {
                return entry;
            }
        }
    }

private:
    static bool on_file_system(int fd, const WalkFence& fence) {
        const std::optional<posix::MountKey> key = posix::mount_key(fd);
        return key && WalkFence{key->device, key->mount} == fence;
    }

    DIR* dir_ = nullptr;
    int error_ = 0;
    bool outside_ = false;
};

// Why an entry's own status could not be read: gone meanwhile is no loss,
// anything else (no right to look, an I/O error) leaves a file out.
EntryClass unread(int error) {
    return error == ENOENT || error == ENOTDIR ? EntryClass::unreadable : EntryClass::denied;
}

std::uint64_t blocks_of(const struct stat& status) {
    return static_cast<std::uint64_t>(status.st_blocks) * 512;
}

// Classifies an entry, reading its status (following links) only when the
// listing's type leaves it open or the caller wants the status of files.
// With the status comes what the entry takes on disk, in 512-byte blocks
// as `du` counts them: a link its own blocks (mostly none: a short target
// is kept in the link's inode), whatever it leads to, also when it is not a
// file; and for a file with several names, what tells it from other files.
EntryClass classify(int dir_fd, const dirent& entry, bool with_status, FileStatus& status) {
    if (entry.d_type == DT_DIR) {
        return EntryClass::folder;
    }
    bool is_link = entry.d_type == DT_LNK;
    struct stat own {};
    if (entry.d_type == DT_UNKNOWN || (is_link && with_status)) {
        if (::fstatat(dir_fd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
            return unread(errno);
        }
        if (S_ISDIR(own.st_mode)) {
            return EntryClass::folder;
        }
        is_link = S_ISLNK(own.st_mode);
        status.allocated = is_link ? blocks_of(own) : 0;
    }
    if (!is_link && !with_status) {
        return EntryClass::file;
    }
    struct stat target {};
    if (::fstatat(dir_fd, entry.d_name, &target, 0) != 0) {
        // A link that leads nowhere (dangling, a loop, a target out of
        // reach) is no file of this folder.
        return is_link ? EntryClass::unreadable : unread(errno);
    }
    if (S_ISDIR(target.st_mode)) {
        return is_link ? EntryClass::link_to_folder : EntryClass::folder;
    }
    status.size = static_cast<std::uint64_t>(target.st_size);
    status.mtime = static_cast<std::int64_t>(target.st_mtim.tv_sec);
    status.link = is_link;
    if (!is_link) {
        status.allocated = blocks_of(target);
        if (target.st_nlink > 1) {
            status.several_names.emplace(static_cast<std::uint64_t>(target.st_dev),
                                         static_cast<std::uint64_t>(target.st_ino));
        }
    }
    return EntryClass::file;
}

}  // namespace

FolderRead read_folder(const NativeString& folder, bool with_status, const EntrySink& sink,
                       const WalkFence* stay_on, std::uint64_t* own_allocated) {
    FolderReader reader(folder, stay_on);
    if (!reader.is_open()) {
        return reader.outcome();
    }
    if (own_allocated != nullptr) {
        struct stat own {};
        *own_allocated = ::fstat(reader.fd(), &own) == 0 ? blocks_of(own) : 0;
    }
    while (const dirent* entry = reader.next()) {
        FileStatus status;
        const EntryClass kind = classify(reader.fd(), *entry, with_status, status);
        sink(NativeView(entry->d_name), kind, status);
    }
    return reader.outcome() == FolderRead::listed ? FolderRead::listed : FolderRead::unreadable;
}

}  // namespace vantorel::detail

namespace vantorel {

std::optional<WalkFence> walk_fence(const NativeString& path) {
    const int fd = posix::open_by_long_path(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const std::optional<posix::MountKey> key = posix::mount_key(fd);
    ::close(fd);
    if (!key) {
        return std::nullopt;
    }
    return WalkFence{key->device, key->mount};
}

std::optional<bool> is_empty_folder(const NativeString& path, const WalkFence* stay_on) {
    detail::FolderReader reader(path, stay_on);
    return detail::is_empty(reader);
}

}  // namespace vantorel
