/*
 * Formats the large-file summary, writing the threshold through threshold_text (so 100 shows as
 * "100.0") and the total through format_size.
 */
#include "analyses/core/large_file_texts.h"

#include "analyses/core/threshold.h"
#include "catalogue/core/size_text.h"

namespace vantorel::texts {

std::string large_files_found(std::size_t count, double threshold_mib, std::uint64_t total_bytes) {
    return "找到 " + std::to_string(count) + " 个大于 " + threshold_text(threshold_mib) +
           "MB 的文件，总大小: " + format_size(total_bytes);
}

}  // namespace vantorel::texts
