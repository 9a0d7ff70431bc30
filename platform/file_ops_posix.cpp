#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_ops.h"

namespace vantorel {
namespace {

OpError last_error() {
    return std::string(std::strerror(errno));
}

}  // namespace

OpError delete_file(const NativeString& path) {
    if (::unlink(path.c_str()) != 0) {
        return last_error();
    }
    return std::nullopt;
}

OpError remove_empty_folder(const NativeString& path) {
    // rmdir refuses links (ENOTDIR) and folders with content (ENOTEMPTY).
    if (::rmdir(path.c_str()) != 0) {
        return last_error();
    }
    return std::nullopt;
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace vantorel
