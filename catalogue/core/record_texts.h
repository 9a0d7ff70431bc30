#pragma once
// The path and time texts of many records written one after another, as
// reports and listings write them. Records come folder by folder, so a path
// costs one join onto the folder's path kept from the record before, and a
// time goes through a formatter that asks the zone once per hour of instants.

#include <cstdint>
#include <string_view>

#include "catalogue/core/file_record.h"
#include "platform/local_time.h"

namespace vantorel {

class RecordTexts {
public:
    // Valid until the next call.
    const NativeString& path(const FileRecord& record);
    std::string_view mtime(const FileRecord& record);

private:
    const FileTable* table_ = nullptr;
    std::uint32_t folder_ = 0;
    NativeString folder_path_;
    NativeString path_;
    LocalTimeFormatter times_;
    TimeText time_{};
};

}  // namespace vantorel
