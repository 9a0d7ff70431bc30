#pragma once
// The search filter of the all-files list: a record matches when its
// lower-cased name contains the lower-cased needle. Only names are searched,
// never paths or types; lower-casing follows Unicode.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

// The needle as the filter compares it (lower-cased).
std::string search_needle(std::string_view typed_text);

// True when the lower-cased name of `record` contains `needle` (already
// lower-cased). `scratch` is reused between calls to avoid allocations.
bool name_matches(const FileRecord& record, std::string_view needle, std::string& scratch);

// The positions in `records` of the records whose names match, ascending.
// An empty needle keeps everything. Large lists are split across the
// machine's cores; the result is the same as a sequential pass.
std::vector<std::uint32_t> filter_by_name(const Records& records, std::string_view needle);

// Keeps, of `rows` (positions in `records`), those of files of `type`.
void keep_type(const Records& records, std::vector<std::uint32_t>& rows, FileType type);

}  // namespace vantorel
