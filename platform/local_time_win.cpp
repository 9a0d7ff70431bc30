#include <ctime>

#include "platform/local_time.h"

namespace vantorel {

std::int64_t local_utc_offset(std::int64_t unix_seconds) {
    const __time64_t t = unix_seconds;
    std::tm local{};
    if (::_localtime64_s(&local, &t) != 0) {
        return 0;
    }
    // Reading the local fields back as if they were UTC gives the offset.
    return static_cast<std::int64_t>(::_mkgmtime64(&local)) - unix_seconds;
}

}  // namespace vantorel
