/*
 * Checks an NTFS boot sector and derives the volume's geometry from it. The sector must hold at
 * least 512 bytes with the "NTFS    " signature at offset 3. Sizes are read from fixed
 * little-endian offsets: sector size at 0x0B, cluster factor at 0x0D, record-size field at 0x40,
 * total sectors at 0x28 and the table's first cluster at 0x30. Each size must be a power of two
 * within its bounds. Each product is checked for overflow before it is formed. The table's offset
 * must be nonzero and lie inside the volume.
 */
#include "platform/ntfs_boot.h"

#include <bit>
#include <cstring>

#include "platform/ntfs_bytes.h"

namespace vantorel::ntfs {
namespace {

constexpr std::size_t kBootSectorSize = 512;

// A size field counts in clusters when positive, or is a power of two
// (2 to the minus value) when negative, for units smaller than a cluster.
std::optional<std::uint64_t> clusters_or_power(std::int8_t field, std::uint32_t cluster_size) {
    if (field > 0) {
        // For example, field 2 with 4096-byte clusters gives 8192 bytes.
        return std::uint64_t{static_cast<std::uint8_t>(field)} * cluster_size;
    }
    if (field < 0 && field >= -31) {
        // For example, 0xF6 is -10 and gives 1024 bytes. Values below -31 are refused.
        return std::uint64_t{1} << -field;
    }
    return std::nullopt;
}

bool power_of_two_between(std::uint64_t value, std::uint64_t low, std::uint64_t high) {
    return std::has_single_bit(value) && value >= low && value <= high;
}

}  // namespace

std::optional<Geometry> read_boot_sector(std::span<const std::uint8_t> sector, std::string& why) {
    const Bytes boot(sector);
    if (!boot.holds(0, kBootSectorSize) || std::memcmp(boot.data() + 3, "NTFS    ", 8) != 0) {
        why = "不是 NTFS 卷";
        return std::nullopt;
    }
    Geometry geometry;
    geometry.sector_size = boot.u16(0x0B);
    // Clusters above 64 KiB are written as a negative power of two.
    const std::uint8_t per_cluster = boot.u8(0x0D);
    const std::uint64_t cluster_size = per_cluster <= 0x80
                                           ? std::uint64_t{per_cluster} * geometry.sector_size
                                           : std::uint64_t{1} << (256 - per_cluster);
    const auto record_size = clusters_or_power(
        static_cast<std::int8_t>(boot.u8(0x40)),
        static_cast<std::uint32_t>(std::min<std::uint64_t>(cluster_size, 1u << 31)));
    if (!power_of_two_between(geometry.sector_size, 256, 4096) ||
        !power_of_two_between(cluster_size, geometry.sector_size, std::uint64_t{1} << 21) ||
        !record_size || !power_of_two_between(*record_size, 512, 65536)) {
        why = "NTFS 引导扇区中的大小无效";
        return std::nullopt;
    }
    geometry.cluster_size = static_cast<std::uint32_t>(cluster_size);
    geometry.record_size = static_cast<std::uint32_t>(*record_size);
    const std::uint64_t sectors = boot.u64(0x28);
    const std::uint64_t mft_cluster = boot.u64(0x30);
    // Zero sectors are refused, and each multiplication below is checked so it cannot wrap.
    if (sectors == 0 || sectors > UINT64_MAX / geometry.sector_size ||
        mft_cluster > UINT64_MAX / geometry.cluster_size) {
        why = "NTFS 引导扇区中的大小无效";
        return std::nullopt;
    }
    geometry.volume_size = sectors * geometry.sector_size;
    geometry.mft_offset = mft_cluster * geometry.cluster_size;
    // The table cannot start at offset 0, where this boot sector sits, or at or past the volume's
    // end.
    if (geometry.mft_offset == 0 || geometry.mft_offset >= geometry.volume_size) {
        why = "NTFS 引导扇区中的主文件表位置无效";
        return std::nullopt;
    }
    return geometry;
}

}  // namespace vantorel::ntfs
