#pragma once
// Local-time texts "%Y-%m-%d %H:%M:%S".
//
// A scan formats one time per file; asking the C library for each one costs a
// lock and a time-zone lookup per call. The formatter asks once per hour of
// UTC instants and derives the rest by arithmetic, which is exact as long as
// the zone's offset is the same at both ends of that hour (checked, so a
// daylight-saving change inside the hour falls back to the library call).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#ifdef _WIN32
struct _TIME_DYNAMIC_ZONE_INFORMATION;  // DYNAMIC_TIME_ZONE_INFORMATION
#endif

namespace vantorel {

// "YYYY-MM-DD HH:MM:SS", fixed width, no terminator.
using TimeText = std::array<char, 19>;

inline std::string to_string(const TimeText& text) {
    return std::string(text.data(), text.size());
}

// The local zone's UTC offsets. On Windows the zone and its rules for each
// year met are read from the system once per object, not once per call;
// elsewhere the C library is asked each time.
class LocalZone {
public:
    LocalZone();
#ifdef _WIN32
    // Under the rules of `zone` instead of the system's own zone.
    explicit LocalZone(const ::_TIME_DYNAMIC_ZONE_INFORMATION& zone);
#endif
    ~LocalZone();
    LocalZone(LocalZone&&) noexcept;
    LocalZone& operator=(LocalZone&&) noexcept;

    // The offset at `unix_seconds`, in seconds (0 when it cannot be known).
    std::int64_t utc_offset(std::int64_t unix_seconds);

private:
    struct Rules;
    std::unique_ptr<Rules> rules_;
};

class LocalTimeFormatter {
public:
    TimeText format(std::int64_t unix_seconds);

private:
    LocalZone zone_;
    std::int64_t cached_hour_ = INT64_MIN;  // UTC hour number of the cache
    std::int64_t cached_offset_ = 0;        // zone offset in seconds during it
};

// The local time of `unix_seconds`, formatted without any cache.
TimeText format_local_time(std::int64_t unix_seconds);

// Seconds since the epoch, UTC, now.
std::int64_t unix_seconds_now();

// The current local time.
TimeText local_time_now();

// The UTC offset of the local zone at `unix_seconds`, in seconds.
std::int64_t local_utc_offset(std::int64_t unix_seconds);

}  // namespace vantorel
