// The C runtime's local time fails before 1970 and, when TZ is set, applies
// its own daylight-saving rules rather than the system's, so local times come
// from the system's time-zone rules instead.

#include "platform/local_time_win.h"

#include "platform/local_time.h"

namespace vantorel {
namespace win {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::optional<SYSTEMTIME> utc_system_time(std::int64_t unix_seconds) {
    if (unix_seconds < -kSecondsFrom1601To1970 ||
        unix_seconds > INT64_MAX / kTicksPerSecond - kSecondsFrom1601To1970) {
        return std::nullopt;
    }
    const auto ticks =
        static_cast<std::uint64_t>((unix_seconds + kSecondsFrom1601To1970) * kTicksPerSecond);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    if (!::FileTimeToSystemTime(&time, &utc)) {
        return std::nullopt;
    }
    return utc;
}

std::int64_t seconds_of(const SYSTEMTIME& time) {
    FILETIME file_time{};
    ::SystemTimeToFileTime(&time, &file_time);
    const auto ticks =
        (static_cast<std::int64_t>(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
    return ticks / kTicksPerSecond;
}

}  // namespace

std::optional<std::int64_t> utc_offset_in_zone(const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                                               std::int64_t unix_seconds) {
    const std::optional<SYSTEMTIME> utc = utc_system_time(unix_seconds);
    if (!utc) {
        return std::nullopt;
    }
    // What SystemTimeToTzSpecificLocalTimeEx does, in two steps: the zone's
    // rules for the year (zones change them over the years), then the
    // conversion. Wine lacks the one-step call.
    TIME_ZONE_INFORMATION rules{};
    SYSTEMTIME local{};
    if (!::GetTimeZoneInformationForYear(
            utc->wYear, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone), &rules) ||
        !::SystemTimeToTzSpecificLocalTime(&rules, &*utc, &local)) {
        return std::nullopt;
    }
    return seconds_of(local) - seconds_of(*utc);
}

}  // namespace win

std::int64_t local_utc_offset(std::int64_t unix_seconds) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (::GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
        return 0;
    }
    return win::utc_offset_in_zone(zone, unix_seconds).value_or(0);
}

}  // namespace vantorel
