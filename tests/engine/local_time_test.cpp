// Local-time texts, including the per-hour cache across daylight-saving
// changes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/local_time.h"

namespace vantorel {
namespace {

#ifndef _WIN32
// The zone comes from TZ here; Windows uses the system's zone, whose rules
// the Windows platform tests check.

// Sets TZ for one test and restores it afterwards.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(LocalTime, FormatsKnownInstants) {
    const struct {
        const char* zone;
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {"Asia/Shanghai", 1709255107, "2024-03-01 09:05:07"},
        {"UTC", 0, "1970-01-01 00:00:00"},
        {"Europe/Berlin", -1, "1970-01-01 00:59:59"},
        {"Europe/Berlin", 1711846799, "2024-03-31 01:59:59"},  // last second of winter time
        {"Europe/Berlin", 1711846800, "2024-03-31 03:00:00"},  // first of summer time
    };
    for (const auto& c : cases) {
        ZoneGuard zone(c.zone);
        LocalTimeFormatter formatter;
        EXPECT_EQ(to_string(formatter.format(c.seconds)), c.text) << c.zone << " " << c.seconds;
        EXPECT_EQ(to_string(format_local_time(c.seconds)), c.text);
    }
}

TEST(LocalTime, CacheAgreesWithTheLibraryAcrossTransitions) {
    // Lord Howe Island shifts by half an hour, at a half hour: the hardest
    // case for an hour-sized cache.
    for (const char* zone_name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        ZoneGuard zone(zone_name);
        LocalTimeFormatter formatter;
        for (std::int64_t t = 1711800000; t < 1712000000; t += 97) {  // spring 2024
            ASSERT_EQ(to_string(formatter.format(t)), to_string(format_local_time(t)))
                << zone_name << " " << t;
        }
        for (std::int64_t t = 1727900000; t < 1731000000; t += 997) {  // autumn 2024
            ASSERT_EQ(to_string(formatter.format(t)), to_string(format_local_time(t)))
                << zone_name << " " << t;
        }
    }
}

#endif

}  // namespace
}  // namespace vantorel
