// Choosing the files that reach the threshold.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analyses/core/large_files.h"
#include "analyses/core/threshold.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {
namespace {

using testing::kMiB;

// Builds a record under the native /data folder, so the expectations can compare bare file names.
testing::RecordSpec data_file(const char* name, std::uint64_t size) {
    return {join_path(testing::native("/data"), testing::native(name)), size};
}

// Keeps the order select_large_files returned, so each expectation checks the order as well as
// which files are listed.
std::vector<std::string> names(const Records& files) {
    std::vector<std::string> result;
    for (const auto& f : files) {
        result.push_back(f.name());
    }
    return result;
}

TEST(SelectLargeFiles, ThresholdsAtTheEdges) {
    const Records catalogue = testing::records_from(
        {data_file("empty", 0), data_file("small", 10), data_file("exact", 100 * kMiB),
         data_file("below", 100 * kMiB - 1), data_file("huge", 5000 * kMiB)});
    const double inf = std::numeric_limits<double>::infinity();
    // Thresholds are in MiB and files are listed largest first. At 100, "exact" (100 MiB) reaches
    // it and "below" misses by one byte. Zero, -0.0 and any negative value take every file, even
    // the empty one. 1e-9 MiB is about 0.001 bytes, which only the empty file misses. Infinity,
    // NaN and 1e308 select nothing.
    const struct {
        double threshold;
        std::vector<std::string> listed;
    } cases[] = {
        {100, {"huge", "exact"}},  // exactly 100 MiB reaches the default
        {0, {"huge", "exact", "below", "small", "empty"}},
        {-0.0, {"huge", "exact", "below", "small", "empty"}},
        {-5, {"huge", "exact", "below", "small", "empty"}},
        {-inf, {"huge", "exact", "below", "small", "empty"}},
        {1e3, {"huge"}},
        {1e-9, {"huge", "exact", "below", "small"}},  // a fraction of a byte
        {inf, {}},
        {std::nan(""), {}},
        {1e308, {}},  // the threshold in bytes overflows to infinity
    };
    for (const auto& c : cases) {
        // Streaming the threshold names the failing case.
        EXPECT_EQ(names(select_large_files(catalogue, c.threshold)), c.listed) << c.threshold;
    }
}

TEST(SelectLargeFiles, EqualSizesKeepCatalogueOrder) {
    const Records catalogue = testing::records_from(
        {data_file("b", 5 * kMiB), data_file("a", 7 * kMiB), data_file("c", 5 * kMiB),
         data_file("d", 7 * kMiB), data_file("e", 5 * kMiB)});
    // Sizes descend and equal sizes keep catalogue order: a before d at 7 MiB, then b, c, e at 5
    // MiB, so the ordering must be stable.
    EXPECT_EQ(names(select_large_files(catalogue, 1)),
              (std::vector<std::string>{"a", "d", "b", "c", "e"}));
}

TEST(SizeReaches, ComparesAsRealNumbersBeyondDoublePrecision) {
    const std::uint64_t two53 = std::uint64_t{1} << 53;
    // 2^53 + 3 becomes 2^53 + 4 as a double, which would reach a threshold of
    // 2^53 + 4 that the real size does not.
    EXPECT_FALSE(size_reaches(two53 + 3, static_cast<double>(two53 + 4)));
    EXPECT_TRUE(size_reaches(two53 + 4, static_cast<double>(two53 + 4)));
    // A fractional threshold rounds nothing: 10 reaches 9.5 and 9 does not.
    EXPECT_TRUE(size_reaches(10, 9.5));
    EXPECT_FALSE(size_reaches(9, 9.5));
    // That double is 2^64 - 2048, which is below UINT64_MAX.
    EXPECT_TRUE(size_reaches(UINT64_MAX, 18446744073709549568.0));  // largest double below 2^64
    // 2^64 is above every 64-bit size, even though UINT64_MAX converts to that same double.
    EXPECT_FALSE(size_reaches(UINT64_MAX, 18446744073709551616.0));
}

}  // namespace
}  // namespace vantorel
