/*
 * Writes the CSV catalogue. The byte-order mark and the header go out once, then each record
 * becomes one row, built in a reused string and written with a single stream call. Names and paths
 * pass through the chosen form and are quoted as needed, while the two size columns and the time
 * are appended unquoted.
 */
#include "report/core/csv_report.h"

#include "catalogue/core/record_texts.h"
#include "catalogue/core/size_text.h"

namespace vantorel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Six column names, in the order in which append_row writes its fields.
constexpr std::string_view kHeader = "文件名,类型,大小(字节),大小,修改时间,路径\r\n";

bool needs_quotes(std::string_view field) {
    for (char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

// Reusable buffers for names that need converting, so that a row costs no
// allocation when they do not.
struct Scratch {
    std::string display, printable;
};

// The returned view may point into the scratch buffers, so each caller appends it before the next
// call reuses them.
std::string_view shown(NativeView native, NameForm form, Scratch& scratch) {
    return text_in_form(display_view(native, scratch.display), form, scratch.printable);
}

void append_row(std::string& row, const FileRecord& record, NameForm form, Scratch& scratch,
                RecordTexts& texts) {
    append_csv_field(row, shown(record.native_name(), form, scratch));
    row.push_back(',');
    append_csv_field(row, record.type_text());
    row.push_back(',');
    row.append(std::to_string(record.size));
    row.push_back(',');
    row.append(format_size(record.size));
    row.push_back(',');
    row.append(texts.mtime(record));
    row.push_back(',');
    append_csv_field(row, shown(texts.path(record), form, scratch));
    row.append("\r\n");
}

}  // namespace

void append_csv_field(std::string& out, std::string_view field) {
    if (!needs_quotes(field)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    // A quoted field doubles each inner quote: a"b becomes "a""b".
    for (char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

void write_csv_report(std::ostream& out, const Records& records, NameForm form) {
    out << kByteOrderMark << kHeader;
    std::string row;
    Scratch scratch;
    RecordTexts texts;
    for (const FileRecord& record : records) {
        // Clearing the row instead of rebuilding it keeps its capacity from one record to the
        // next.
        row.clear();
        append_row(row, record, form, scratch, texts);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

}  // namespace vantorel
