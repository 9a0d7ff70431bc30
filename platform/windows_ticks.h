#pragma once
// Windows and NTFS count time in 100 ns ticks since 1601-01-01 UTC.

#include <cstdint>

namespace vantorel {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
inline constexpr std::int64_t kTicksFrom1601To1970 = kSecondsFrom1601To1970 * kTicksPerSecond;

// Seconds since the Unix epoch, rounded down. Taken unsigned, as the system
// and the disk hold them, so no count can overflow on the way.
constexpr std::int64_t unix_seconds_of_ticks(std::uint64_t ticks) {
    return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

// Nanoseconds since the Unix epoch (in range from 1677 to 2262).
constexpr std::int64_t unix_nanoseconds_of_ticks(std::int64_t ticks) {
    return (ticks - kTicksFrom1601To1970) * 100;
}

}  // namespace vantorel
