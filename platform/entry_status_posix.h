#pragma once
// An entry's own status from a POSIX status, shared by the listings.

#include <sys/stat.h>

#include "platform/entry_status.h"

namespace vantorel {

inline EntryStatus entry_status_of(const struct stat& status) {
    const OwnKind kind = S_ISREG(status.st_mode)   ? OwnKind::file
                         : S_ISDIR(status.st_mode) ? OwnKind::folder
                         : S_ISLNK(status.st_mode) ? OwnKind::link
                                                   : OwnKind::other;
    return {kind, static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec)};
}

}  // namespace vantorel
