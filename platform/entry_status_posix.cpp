/*
 * Reads a path's status through stat, which follows links, and turns it into an EntryStatus; an
 * empty path gives nothing.
 */
#include <sys/stat.h>

#include "platform/entry_status.h"
#include "platform/entry_status_posix.h"

namespace vantorel {

std::optional<EntryStatus> status_following(const NativeString& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return entry_status_of(status);
}

}  // namespace vantorel
