/*
 * Writes the JSON report by hand into a JsonText buffer: the facts, then the records array, then
 * the counts. Each line is started by line(), which puts the line end before every line but the
 * first, so nothing follows the closing brace. Commas are written explicitly after each field. The
 * buffer goes to the stream whenever it passes 64 KiB after a record, and once more when JsonText
 * is destroyed at the end of write_json_report.
 */
#include "report/core/json_report.h"

#include "catalogue/core/catalogue.h"
#include "catalogue/core/record_texts.h"

namespace vantorel {
namespace {

void append_escape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        default:
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
    }
}

// The report's text, built a record at a time and written in large pieces:
// a million records must not cost a million small writes.
class JsonText {
public:
    JsonText(std::ostream& out, std::string_view line_end) : out_(out), line_end_(line_end) {}
    // This flush writes whatever remains, including the closing brace, when write_json_report
    // returns.
    ~JsonText() { flush(); }

    // Starts a line at `depth` (after a line end unless it is the first).
    JsonText& line(int depth) {
        if (!first_) {
            text_ += line_end_;
        }
        first_ = false;
        // Two spaces per depth, so the fields of a record, at depth 3, get six.
        text_.append(static_cast<std::size_t>(depth) * 2, ' ');
        return *this;
    }
    JsonText& raw(std::string_view text) {
        text_ += text;
        return *this;
    }
    JsonText& string(std::string_view text) {
        append_json_string(text_, text);
        return *this;
    }
    // The name is written without escaping; each key passed in this file is a plain ASCII literal.
    JsonText& key(std::string_view name) {
        text_.push_back('"');
        text_ += name;
        text_ += "\": ";
        return *this;
    }
    JsonText& number(std::uint64_t value) {
        text_ += std::to_string(value);
        return *this;
    }
    void flush_if_large() {
        // 1 << 16 is 65,536 bytes. Only write_record calls this check, once per record, so a
        // flushed piece can run past the limit by up to one record.
        if (text_.size() > (1 << 16)) {
            flush();
        }
    }

private:
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    std::ostream& out_;
    std::string_view line_end_;
    std::string text_;
    bool first_ = true;
};

void write_record(JsonText& json, const FileRecord& record, bool more, std::string& scratch,
                  RecordTexts& texts) {
    json.line(2).raw("{");
    // The name and the path share one scratch buffer. Each converted view is copied into the text
    // by string() before the next conversion reuses the buffer.
    json.line(3).key("name").string(display_view(record.native_name(), scratch)).raw(",");
    json.line(3).key("path").string(display_view(texts.path(record), scratch)).raw(",");
    json.line(3).key("type").string(record.type_text()).raw(",");
    json.line(3).key("ext").string(record.ext()).raw(",");
    json.line(3).key("size").number(record.size).raw(",");
    json.line(3).key("mtime").string(texts.mtime(record));
    // more is false only for the last record, whose closing brace takes no comma.
    json.line(2).raw(more ? "}," : "}");
    json.flush_if_large();
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    // Runs of plain characters are copied whole.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text is written as itself.
        if (byte < 0x20 || byte == '"' || byte == '\\') {
            out.append(text.substr(plain, i - plain));
            append_escape(out, byte);
            // plain marks where the current unescaped run starts. For a"b, the run a is copied,
            // the quote becomes \", and b is copied after the loop, giving "a\"b".
            plain = i + 1;
        }
    }
    out.append(text.substr(plain));
    out.push_back('"');
}

void write_json_report(std::ostream& out, const JsonReportFacts& facts, const Records& records,
                       std::string_view line_end) {
    JsonText json(out, line_end);
    json.line(0).raw("{");
    json.line(1).key("scan_time").string(facts.scan_time).raw(",");
    json.line(1).key("scan_path").string(facts.scan_path).raw(",");
    json.line(1).key("total_files").number(records.size()).raw(",");
    json.line(1).key("total_size").number(total_size(records)).raw(",");
    // With no records the array is written as [] on a single line.
    if (records.empty()) {
        json.line(1).key("files").raw("[],");
    } else {
        json.line(1).key("files").raw("[");
        std::string scratch;
        RecordTexts texts;
        for (std::size_t i = 0; i < records.size(); ++i) {
            write_record(json, records[i], i + 1 < records.size(), scratch, texts);
        }
        json.line(1).raw("],");
    }
    json.line(1).key("duplicates").number(facts.duplicates).raw(",");
    json.line(1).key("large_files").number(facts.large_files).raw(",");
    json.line(1).key("empty_folders").number(facts.empty_folders);
    json.line(0).raw("}");
}

}  // namespace vantorel
