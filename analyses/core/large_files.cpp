#include "analyses/core/large_files.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

bool size_reaches(std::uint64_t size, double threshold_bytes) {
    if (std::isnan(threshold_bytes)) {
        return false;
    }
    if (threshold_bytes <= 0.0) {
        return true;
    }
    constexpr double kTwoTo64 = 18446744073709551616.0;
    if (threshold_bytes >= kTwoTo64) {
        return false;
    }
    // Sizes are whole numbers, so reaching the threshold means reaching its
    // ceiling, which is exact in both types below 2^64. Converting the size
    // to a double instead would round sizes above 2^53.
    return size >= static_cast<std::uint64_t>(std::ceil(threshold_bytes));
}

std::vector<RecordPtr> select_large_files(const Records& records, double threshold_mib) {
    const double threshold_bytes = threshold_mib * kBytesPerMiB;
    std::vector<RecordPtr> large;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (size_reaches(records[i].size, threshold_bytes)) {
            large.push_back(records.ptr(i));
        }
    }
    std::stable_sort(large.begin(), large.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return a->size > b->size; });
    return large;
}

}  // namespace vantorel
