// The C runtime's local time fails before 1970 and, when TZ is set, applies
// its own daylight-saving rules rather than the system's, so local times come
// from the system's time-zone rules instead.

#include <optional>
#include <unordered_map>

#include "platform/local_time.h"
#include "platform/win_api.h"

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

// The zone's rules for `year` (zones change them over the years).
std::optional<TIME_ZONE_INFORMATION> rules_for_year(const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                                                    USHORT year) {
    TIME_ZONE_INFORMATION rules{};
    if (!::GetTimeZoneInformationForYear(year, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone),
                                         &rules)) {
        return std::nullopt;
    }
    return rules;
}

// What SystemTimeToTzSpecificLocalTimeEx does, in the second of its two
// steps (Wine lacks the one-step call): local time under the year's rules.
std::optional<std::int64_t> utc_offset_under(const TIME_ZONE_INFORMATION& rules,
                                             const SYSTEMTIME& utc) {
    SYSTEMTIME local{};
    if (!::SystemTimeToTzSpecificLocalTime(&rules, &utc, &local)) {
        return std::nullopt;
    }
    return seconds_of(local) - seconds_of(utc);
}

}  // namespace
}  // namespace win

// Reading a year's rules goes to the registry, far slower than converting
// under them, and a scan meets few years but many hours.
struct LocalZone::Rules {
    std::optional<DYNAMIC_TIME_ZONE_INFORMATION> zone;
    std::unordered_map<USHORT, std::optional<TIME_ZONE_INFORMATION>> of_year;
};

LocalZone::LocalZone() : rules_(std::make_unique<Rules>()) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (::GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) {
        rules_->zone = zone;
    }
}

LocalZone::LocalZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone)
    : rules_(std::make_unique<Rules>()) {
    rules_->zone = zone;
}

LocalZone::~LocalZone() = default;
LocalZone::LocalZone(LocalZone&&) noexcept = default;
LocalZone& LocalZone::operator=(LocalZone&&) noexcept = default;

std::int64_t LocalZone::utc_offset(std::int64_t unix_seconds) {
    const std::optional<SYSTEMTIME> utc = win::utc_system_time(unix_seconds);
    if (!rules_->zone || !utc) {
        return 0;
    }
    auto [slot, added] = rules_->of_year.try_emplace(utc->wYear);
    if (added) {
        slot->second = win::rules_for_year(*rules_->zone, utc->wYear);
    }
    return slot->second ? win::utc_offset_under(*slot->second, *utc).value_or(0) : 0;
}

}  // namespace vantorel
