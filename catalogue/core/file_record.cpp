/*
 * Text forms of one record, and byte sums over lists. `ext` lower-cases after splitting, so
 * photo.JPG gives .jpg and .bashrc gives empty.
 */
#include "catalogue/core/file_record.h"

#include "catalogue/core/file_name.h"
#include "platform/local_time.h"
#include "platform/text_case.h"

namespace vantorel {

std::string FileRecord::mtime_text() const {
    return to_string(format_local_time(mtime));
}

std::string FileRecord::ext() const {
    return lower_utf8(display_text(split_extension(native_name()).extension));
}

std::uint64_t total_size(const Records& records) {
    std::uint64_t total = 0;
    // Each step builds a whole FileRecord from the table, reading every field, not just the size.
    for (const FileRecord& record : records) {
        total += record.size;
    }
    return total;
}

std::uint64_t total_size(const std::vector<RecordPtr>& records) {
    std::uint64_t total = 0;
    for (const RecordPtr& record : records) {
        total += record->size;
    }
    return total;
}

}  // namespace vantorel
