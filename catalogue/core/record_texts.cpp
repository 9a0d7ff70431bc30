/*
 * Keeps the path of the last record's folder, so consecutive records of one folder each cost a
 * single join. Both returned texts are members overwritten by the next call.
 */
#include "catalogue/core/record_texts.h"

namespace vantorel {

const NativeString& RecordTexts::path(const FileRecord& record) {
    const std::uint32_t folder = record.table->folder(record.index);
    // The key is the table together with the folder, because folder numbers of different tables
    // may coincide. table_ starts null, so the first call always fills the cache.
    if (record.table != table_ || folder != folder_) {
        table_ = record.table;
        folder_ = folder;
        folder_path_ = table_->folder_path(folder);
    }
    path_ = join_path(folder_path_, record.native_name());
    return path_;
}

std::string_view RecordTexts::mtime(const FileRecord& record) {
    time_ = times_.format(record.mtime);
    return std::string_view(time_.data(), time_.size());
}

}  // namespace vantorel
