#pragma once
// Volumes: how full they are, and where one begins.

#include <cstdint>
#include <optional>

#include "platform/native_path.h"

namespace vantorel {

struct VolumeSpace {
    std::uint64_t total = 0;
    std::uint64_t free = 0;  // available to this user
};

// The size and free space of the volume holding `path`.
std::optional<VolumeSpace> volume_space(const NativeString& path);

// True when `path` is the root of a volume or file system ("C:\", "/", a
// mount point). Nothing when `path` cannot be read.
std::optional<bool> is_volume_root(const NativeString& path);

}  // namespace vantorel
