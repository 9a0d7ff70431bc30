#include "catalogue/core/file_record.h"

#include "catalogue/core/file_name.h"
#include "platform/text_case.h"

namespace vantorel {

std::string FileRecord::ext() const {
    return lower_utf8(display_text(split_extension(native_name()).extension));
}

FileRecord make_file_record(const NativeString& folder, NativeView name, std::uint64_t size,
                            const TimeText& mtime) {
    FileRecord record;
    record.path = join_path(folder, name);
    record.name_offset = static_cast<std::uint32_t>(record.path.size() - name.size());
    record.type = get_file_type(record.ext());
    record.size = size;
    record.mtime = mtime;
    return record;
}

}  // namespace vantorel
