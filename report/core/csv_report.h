#pragma once
// The CSV report: UTF-8 with a byte-order mark, CR LF after every row,
// fields quoted only when they hold a comma, a quote, CR or LF.

#include <ostream>
#include <string_view>
#include <vector>

#include "catalogue/core/file_record.h"
#include "catalogue/core/printable_text.h"

namespace vantorel {

// Writes the header and one row per record, in order, with names and paths
// in `form` (printable only where people read the report on a terminal).
void write_csv_report(std::ostream& out, const Records& records, NameForm form = NameForm::exact);

// Appends `field` to `out`, quoted and with inner quotes doubled when needed.
void append_csv_field(std::string& out, std::string_view field);

}  // namespace vantorel
