#pragma once
// Local time from Windows' own time-zone rules.
#ifdef _WIN32

#include <cstdint>
#include <optional>

#include "platform/win_entry.h"

namespace vantorel::win {

// The UTC offset in seconds at `unix_seconds` under the rules `zone` has for
// that year; nothing before 1601 (where FILETIME begins) or when the system
// cannot convert.
std::optional<std::int64_t> utc_offset_in_zone(const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                                               std::int64_t unix_seconds);

}  // namespace vantorel::win

#endif
