#pragma once
// Fixed times for tests, instead of the clock: a "now" for the rules that go
// by age, and a file time that reports show in local time.

#include <cstdint>
#include <string>

#include "platform/local_time.h"

namespace vantorel::testing {

inline constexpr std::int64_t kDay = 24 * 60 * 60;
inline constexpr std::int64_t kNow = 2'000'000'000;  // 2033-05-18 03:33:20 UTC

// Modified at 2024-03-01 09:05:07 UTC, and that time as reports show it.
inline constexpr std::int64_t kReportMtime = 1709283907;
inline const std::string kReportTime = to_string(format_local_time(kReportMtime));

}  // namespace vantorel::testing
