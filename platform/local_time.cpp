/*
 * Formats UTC instants as local wall-clock text. The zone supplies an offset, and
 * format_wall_clock turns the offset-shifted seconds into a date and time by arithmetic.
 * LocalTimeFormatter reuses one offset for a whole UTC hour.
 */
#include "platform/local_time.h"

#include <chrono>

namespace vantorel {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Rounds toward negative infinity: floor_div(-1, 86400) is -1, so one second before the epoch
    // becomes 1969-12-31 23:59:59 rather than a negative time of day.
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

void put_digits(char* out, std::int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Formats local seconds since the epoch (UTC instant plus zone offset).
TimeText format_wall_clock(std::int64_t local_seconds) {
    using namespace std::chrono;
    const std::int64_t days = floor_div(local_seconds, kSecondsPerDay);
    const std::int64_t second_of_day = local_seconds - days * kSecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    TimeText text;
    int year = static_cast<int>(date.year());
    // Years before 0 print as 0000, and only four digits are written.
    put_digits(&text[0], year < 0 ? 0 : year, 4);
    text[4] = '-';
    put_digits(&text[5], static_cast<unsigned>(date.month()), 2);
    text[7] = '-';
    put_digits(&text[8], static_cast<unsigned>(date.day()), 2);
    text[10] = ' ';
    put_digits(&text[11], second_of_day / 3600, 2);
    text[13] = ':';
    put_digits(&text[14], second_of_day / 60 % 60, 2);
    text[16] = ':';
    put_digits(&text[17], second_of_day % 60, 2);
    return text;
}

}  // namespace

std::int64_t local_utc_offset(std::int64_t unix_seconds) {
    return LocalZone().utc_offset(unix_seconds);
}

TimeText format_local_time(std::int64_t unix_seconds) {
    return format_wall_clock(unix_seconds + local_utc_offset(unix_seconds));
}

TimeText LocalTimeFormatter::format(std::int64_t unix_seconds) {
    const std::int64_t hour = floor_div(unix_seconds, kSecondsPerHour);
    // cached_hour_ starts at INT64_MIN, so the first call always fills the cache.
    if (hour != cached_hour_) {
        const std::int64_t start = hour * kSecondsPerHour;
        const std::int64_t offset = zone_.utc_offset(start);
        // When the offset differs at the hour's two ends, this call looks up its own second and
        // leaves the cache unchanged, so later calls in that hour check again.
        if (offset != zone_.utc_offset(start + kSecondsPerHour - 1)) {
            return format_wall_clock(unix_seconds + zone_.utc_offset(unix_seconds));
        }
        cached_hour_ = hour;
        cached_offset_ = offset;
    }
    return format_wall_clock(unix_seconds + cached_offset_);
}

std::int64_t unix_seconds_now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TimeText local_time_now() {
    return format_local_time(unix_seconds_now());
}

}  // namespace vantorel
