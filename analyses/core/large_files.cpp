#include "analyses/core/large_files.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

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

Records select_large_files(const Records& records, double threshold_mib) {
    const double threshold_bytes = threshold_mib * kBytesPerMiB;
    auto large = std::make_shared<std::vector<std::uint32_t>>();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (size_reaches(records[i].size, threshold_bytes)) {
            large->push_back(records.index(i));
        }
    }
    if (large->empty()) {
        return {};
    }
    const FileTable& table = *records.table();
    std::ranges::stable_sort(*large, std::greater<>(),
                             [&](std::uint32_t file) { return table.file_size(file); });
    return Records(records.table(), std::move(large));
}

}  // namespace vantorel
