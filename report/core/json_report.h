#pragma once
// The JSON report: the scan folder, the time, the catalogue and the counts
// of the other results, pretty-printed with two spaces, non-ASCII written as
// itself, lines ending as text files do on this platform, no final break.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

struct JsonReportFacts {
    std::string scan_time;  // "%Y-%m-%d %H:%M:%S", local
    std::string scan_path;  // the folder as typed or chosen
    std::size_t duplicates = 0;
    std::size_t large_files = 0;
    std::size_t empty_folders = 0;
};

// Writes the report. Names that are not valid UTF-8 are written with U+FFFD
// for the bytes that cannot be decoded.
void write_json_report(std::ostream& out, const JsonReportFacts& facts, const Records& records,
                       std::string_view line_end = kTextLineEnd);

// Appends `text` as a JSON string: quotes, backslash escapes, \u00xx with
// lower-case digits for other control characters.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vantorel
