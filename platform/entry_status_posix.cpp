#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/entry_status.h"

namespace vantorel {
namespace {

EntryStatus to_status(const struct stat& status) {
    const OwnKind kind = S_ISREG(status.st_mode)   ? OwnKind::file
                         : S_ISDIR(status.st_mode) ? OwnKind::folder
                         : S_ISLNK(status.st_mode) ? OwnKind::link
                                                   : OwnKind::other;
    return {kind, static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec)};
}

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::optional<std::vector<OwnEntry>> list_folder_own(const NativeString& folder,
                                                     std::string* error) {
    const auto failed = [error] {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return std::nullopt;
    };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return failed();
    }
    const std::unique_ptr<DIR, CloseDir> dir(::fdopendir(fd));
    if (!dir) {
        const auto result = failed();
        ::close(fd);
        return result;
    }
    std::vector<OwnEntry> entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat status {};
        if (is_dot_or_dot_dot(entry->d_name) ||
            ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        entries.push_back({NativeString(entry->d_name), to_status(status)});
    }
    return entries;
}

std::optional<EntryStatus> status_following(const NativeString& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return to_status(status);
}

}  // namespace vantorel
