#include "report/core/json_report.h"

#include "catalogue/core/catalogue.h"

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

// One line of the report: indentation, then `text`, then the line end
// before it unless it is the first.
class Lines {
public:
    Lines(std::ostream& out, std::string_view line_end) : out_(out), line_end_(line_end) {}

    void put(int depth, std::string_view text) {
        buffer_.clear();
        if (!first_) {
            buffer_ += line_end_;
        }
        first_ = false;
        buffer_.append(static_cast<std::size_t>(depth) * 2, ' ');
        buffer_ += text;
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    }

private:
    std::ostream& out_;
    std::string_view line_end_;
    std::string buffer_;
    bool first_ = true;
};

std::string member(std::string_view key, std::string_view json_value, bool more) {
    std::string text;
    append_json_string(text, key);
    text += ": ";
    text += json_value;
    if (more) {
        text.push_back(',');
    }
    return text;
}

std::string quoted(std::string_view text) {
    std::string json;
    append_json_string(json, text);
    return json;
}

void write_record(Lines& lines, const FileRecord& record, bool more, std::string& scratch) {
    lines.put(2, "{");
    lines.put(3, member("name", quoted(display_view(record.native_name(), scratch)), true));
    lines.put(3, member("path", quoted(display_view(record.path, scratch)), true));
    lines.put(3, member("type", quoted(record.type_text()), true));
    lines.put(3, member("ext", quoted(record.ext), true));
    lines.put(3, member("size", std::to_string(record.size), true));
    lines.put(3, member("mtime", quoted(std::string_view(record.mtime.data(), record.mtime.size())),
                        false));
    lines.put(2, more ? "}," : "}");
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\') {
            append_escape(out, byte);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void write_json_report(std::ostream& out, const JsonReportFacts& facts,
                       const std::vector<RecordPtr>& records, std::string_view line_end) {
    Lines lines(out, line_end);
    lines.put(0, "{");
    lines.put(1, member("scan_time", quoted(facts.scan_time), true));
    lines.put(1, member("scan_path", quoted(facts.scan_path), true));
    lines.put(1, member("total_files", std::to_string(records.size()), true));
    lines.put(1, member("total_size", std::to_string(total_size(records)), true));
    if (records.empty()) {
        lines.put(1, member("files", "[]", true));
    } else {
        lines.put(1, member("files", "[", false));
        std::string scratch;
        for (std::size_t i = 0; i < records.size(); ++i) {
            write_record(lines, *records[i], i + 1 < records.size(), scratch);
        }
        lines.put(1, "],");
    }
    lines.put(1, member("duplicates", std::to_string(facts.duplicates), true));
    lines.put(1, member("large_files", std::to_string(facts.large_files), true));
    lines.put(1, member("empty_folders", std::to_string(facts.empty_folders), false));
    lines.put(0, "}");
}

}  // namespace vantorel
