#pragma once
// Reading a volume's bytes, never writing them: an image file or a device
// (a partition on Linux, "\\.\C:" on Windows), opened read-only. Nothing is
// locked, dismounted or written.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/native_path.h"
#include "platform/ntfs_boot.h"

namespace vantorel {

class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Reads exactly `into.size()` bytes at `offset`; false (with `error()`
    // set) when that cannot be done.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
    // The system's own account of the volume's layout, where it gives one,
    // to check the boot sector against.
    virtual std::optional<ntfs::Geometry> system_geometry() { return std::nullopt; }
    virtual std::string error() const = 0;
};

struct OpenedVolume {
    std::unique_ptr<BlockSource> source;  // null on failure
    std::string error;                    // the system's text
    bool denied = false;                  // the process lacks the right to read it
};

// Opens `path` for reading its raw bytes: on POSIX an image file or a
// block device (anything else is refused, and a FIFO is never waited on);
// on Windows a volume device such as "\\.\C:" too. Reads are made aligned
// to the device's sectors whatever is asked.
OpenedVolume open_volume(const NativeString& path);

}  // namespace vantorel
