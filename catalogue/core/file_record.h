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
    // Largest members first, so a record takes 64 bytes on 64-bit systems.
    NativeString path;     // exact native path; the file's identity
    std::uint64_t size{};  // bytes, from the status following links
    TimeText mtime{};      // local modification time
    FileType type{FileType::other};
    std::uint32_t name_offset{};  // where the name starts inside `path`

    NativeView native_name() const { return NativeView(path).substr(name_offset); }
    std::string name() const { return display_text(native_name()); }
    std::string path_text() const { return display_text(path); }
    std::string_view type_text() const { return type_name(type); }
    std::string mtime_text() const { return to_string(mtime); }
    // The lower-cased extension with its dot, or empty. Worked out from the
    // name when asked rather than stored: a catalogue holds millions of
    // records and hardly anything asks.
    std::string ext() const;
};

using RecordPtr = std::shared_ptr<const FileRecord>;

// Builds the record of file `name` in `folder`, its type found from the
// extension by the type table.
FileRecord make_file_record(const NativeString& folder, NativeView name, std::uint64_t size,
                            const TimeText& mtime);

}  // namespace vantorel
