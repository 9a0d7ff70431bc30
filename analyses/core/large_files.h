#pragma once
// The large-file list: the catalogue's files whose size reaches a threshold.

#include <cstdint>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

inline constexpr double kBytesPerMiB = 1024.0 * 1024.0;

// Whether `size` ≥ `threshold_bytes`, compared as real numbers (exact even
// for sizes that a double cannot hold). NaN is reached by nothing.
bool size_reaches(std::uint64_t size, double threshold_bytes);

// The records whose size reaches `threshold_mib` mebibytes, largest first;
// equal sizes keep their order in `records`.
Records select_large_files(const Records& records, double threshold_mib);

}  // namespace vantorel
