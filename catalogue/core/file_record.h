#pragma once
// One scanned file. Built once by the scan and never changed: views, searches
// and reports share records through `RecordPtr`, so a new scan can replace the
// catalogue while older lists still hold the records they show.

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/core/file_types.h"
#include "platform/local_time.h"
#include "platform/native_path.h"

namespace vantorel {

struct FileRecord {
    NativeString path;            // exact native path; the file's identity
    std::uint32_t name_offset{};  // where the name starts inside `path`
    FileType type{FileType::other};
    std::string ext;       // lower-cased extension with its dot, or empty
    std::uint64_t size{};  // bytes, from the status following links
    TimeText mtime{};      // local modification time

    NativeView native_name() const { return NativeView(path).substr(name_offset); }
    std::string name() const { return display_text(native_name()); }
    std::string path_text() const { return display_text(path); }
    std::string_view type_text() const { return type_name(type); }
    std::string mtime_text() const { return to_string(mtime); }
};

using RecordPtr = std::shared_ptr<const FileRecord>;

// Builds the record of file `name` in `folder` (its extension lower-cased and
// classified by the type table).
FileRecord make_file_record(const NativeString& folder, NativeView name, std::uint64_t size,
                            const TimeText& mtime);

}  // namespace vantorel
