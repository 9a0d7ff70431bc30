#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/folder_walk.h"

namespace vantorel {
namespace {

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// An open folder listing; closes its descriptor when it goes out of scope.
class FolderReader {
public:
    explicit FolderReader(const NativeString& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            dir_ = ::fdopendir(fd);
            if (dir_ == nullptr) {
                ::close(fd);
            }
        }
    }
    ~FolderReader() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool is_open() const { return dir_ != nullptr; }
    int fd() const { return ::dirfd(dir_); }
    const dirent* next() {
        for (;;) {
            const dirent* entry = ::readdir(dir_);
            if (entry == nullptr || !is_dot_or_dot_dot(entry->d_name)) {
                return entry;
            }
        }
    }

private:
    DIR* dir_ = nullptr;
};

enum class Kind { folder, link_to_folder, file, unreadable };

// Classifies an entry, reading its status (following links) only when the
// listing's type says it could be a file or a link. `status` is filled for
// files.
Kind classify(int dir_fd, const dirent& entry, FileStatus& status) {
    if (entry.d_type == DT_DIR) {
        return Kind::folder;
    }
    bool is_link = entry.d_type == DT_LNK;
    if (entry.d_type == DT_UNKNOWN) {
        struct stat own {};
        if (::fstatat(dir_fd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
            return Kind::unreadable;
        }
        if (S_ISDIR(own.st_mode)) {
            return Kind::folder;
        }
        is_link = S_ISLNK(own.st_mode);
    }
    struct stat target {};
    if (::fstatat(dir_fd, entry.d_name, &target, 0) != 0) {
        return Kind::unreadable;  // dangling link, link loop, or removed meanwhile
    }
    if (S_ISDIR(target.st_mode)) {
        return is_link ? Kind::link_to_folder : Kind::folder;
    }
    status.size = static_cast<std::uint64_t>(target.st_size);
    status.mtime = static_cast<std::int64_t>(target.st_mtim.tv_sec);
    return Kind::file;
}

// The kind of an entry that is a folder or a link to one, or nothing for any
// other entry (or one whose status cannot be read). Files cost no status call
// when the listing gives their type.
std::optional<EntryKind> folder_kind(int dir_fd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return EntryKind::folder;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return std::nullopt;
    }
    FileStatus ignored;
    switch (classify(dir_fd, entry, ignored)) {
        case Kind::folder:
            return EntryKind::folder;
        case Kind::link_to_folder:
            return EntryKind::link_to_folder;
        default:
            return std::nullopt;
    }
}

}  // namespace

void walk_files(const NativeString& root, const FileVisitor& visit, std::stop_token stop) {
    std::vector<NativeString> pending{root};
    std::vector<NativeString> subfolders;
    while (!pending.empty()) {
        if (stop.stop_requested()) {
            return;
        }
        const NativeString folder = std::move(pending.back());
        pending.pop_back();
        FolderReader reader(folder);
        if (!reader.is_open()) {
            continue;  // unlistable, vanished, or a path too long: skip the subtree
        }
        subfolders.clear();
        while (const dirent* entry = reader.next()) {
            FileStatus status;
            switch (classify(reader.fd(), *entry, status)) {
                case Kind::file:
                    visit(folder, NativeView(entry->d_name), status);
                    break;
                case Kind::folder:
                    subfolders.push_back(join_path(folder, entry->d_name));
                    break;
                case Kind::link_to_folder:
                case Kind::unreadable:
                    break;
            }
        }
        // The stack pops from the back, so push in reverse to keep listing order.
        std::move(subfolders.rbegin(), subfolders.rend(), std::back_inserter(pending));
    }
}

std::optional<std::vector<FolderEntry>> list_folder(const NativeString& path) {
    FolderReader reader(path);
    if (!reader.is_open()) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    while (const dirent* entry = reader.next()) {
        FileStatus ignored;
        EntryKind kind = EntryKind::other;
        switch (classify(reader.fd(), *entry, ignored)) {
            case Kind::folder:
                kind = EntryKind::folder;
                break;
            case Kind::link_to_folder:
                kind = EntryKind::link_to_folder;
                break;
            default:
                break;
        }
        entries.push_back({NativeString(entry->d_name), kind});
    }
    return entries;
}

std::optional<std::vector<FolderEntry>> list_subfolders(const NativeString& path) {
    FolderReader reader(path);
    if (!reader.is_open()) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    while (const dirent* entry = reader.next()) {
        if (const auto kind = folder_kind(reader.fd(), *entry)) {
            entries.push_back({NativeString(entry->d_name), *kind});
        }
    }
    return entries;
}

std::optional<bool> is_empty_folder(const NativeString& path) {
    FolderReader reader(path);
    if (!reader.is_open()) {
        return std::nullopt;
    }
    // A failed read also ends the listing; it must not pass for emptiness.
    errno = 0;
    if (reader.next() != nullptr) {
        return false;
    }
    if (errno != 0) {
        return std::nullopt;
    }
    return true;
}

}  // namespace vantorel
