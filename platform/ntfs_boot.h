#pragma once
// Where an NTFS volume keeps its Master File Table, read from its boot
// sector. Pure: the caller reads the sector.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantorel::ntfs {

struct Geometry {
    std::uint32_t sector_size = 0;   // bytes
    std::uint32_t cluster_size = 0;  // bytes
    std::uint32_t record_size = 0;   // bytes per file record
    std::uint64_t mft_offset = 0;    // byte offset of the table's first record
    std::uint64_t volume_size = 0;   // bytes
};

// The volume's geometry from its boot sector (at least its first 512
// bytes), or nothing with `why` set when the sector is not NTFS's or holds
// sizes no NTFS volume has.
std::optional<Geometry> read_boot_sector(std::span<const std::uint8_t> sector, std::string& why);

}  // namespace vantorel::ntfs
