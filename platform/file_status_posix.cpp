/*
 * Answers path queries with stat, which follows links: path_exists is true for anything it
 * reaches, file_stamp only for regular files, and an empty path gives false or nothing.
 */
#include <sys/stat.h>

#include "platform/file_status.h"
#include "platform/file_status_posix.h"

namespace vantorel {

bool path_exists(const NativeString& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

std::optional<FileStamp> file_stamp(const NativeString& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return stamp_of(status);
}

}  // namespace vantorel
