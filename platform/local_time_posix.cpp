/*
 * Reads UTC offsets from the tm_gmtoff field that localtime_r fills, so Rules holds nothing and
 * each call asks the C library. A conversion that localtime_r cannot make yields offset 0.
 */
#include <ctime>

#include "platform/local_time.h"

namespace vantorel {

// The C library keeps the zone itself.
struct LocalZone::Rules {};

LocalZone::LocalZone() = default;
LocalZone::~LocalZone() = default;
LocalZone::LocalZone(LocalZone&&) noexcept = default;
LocalZone& LocalZone::operator=(LocalZone&&) noexcept = default;

std::int64_t LocalZone::utc_offset(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

}  // namespace vantorel
