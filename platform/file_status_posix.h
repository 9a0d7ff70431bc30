#pragma once
// The stamp of a POSIX status, the same whether the status came from a path
// or from an open descriptor.

#include <sys/stat.h>

#include "platform/file_status.h"

namespace vantorel {

inline FileStamp stamp_of(const struct stat& status) {
    return FileStamp{
        FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)},
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
        static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec,
    };
}

}  // namespace vantorel
