#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/volume.h"

namespace vantorel {

std::optional<VolumeSpace> volume_space(const NativeString& path) {
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    const auto unit = static_cast<std::uint64_t>(info.f_frsize);
    return VolumeSpace{unit * info.f_blocks, unit * info.f_bavail};
}

std::optional<bool> is_volume_root(const NativeString& path) {
    struct stat own {
    }, parent{};
    if (path.empty() || ::stat(path.c_str(), &own) != 0 ||
        ::stat(join_path(path, "..").c_str(), &parent) != 0) {
        return std::nullopt;
    }
    // "/" is its own parent; a mount point sits on another device than its
    // parent.
    return own.st_dev != parent.st_dev || own.st_ino == parent.st_ino;
}

}  // namespace vantorel
