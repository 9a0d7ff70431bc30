/*
 * Finds control characters at the start of UTF-8 text and rewrites them as visible escapes.
 * printable_text walks the text, replacing each control with its escape and copying every other
 * byte unchanged. text_in_form returns the input view untouched when no rewriting is needed, and
 * otherwise builds the printable text in the caller's scratch string.
 */
#include "catalogue/core/printable_text.h"

namespace vantorel {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_escape(std::string& out, char32_t code) {
    switch (code) {
        case U'\t':
            out.append("\\t");
            return;
        case U'\n':
            out.append("\\n");
            return;
        case U'\r':
            out.append("\\r");
            return;
        default:
            break;
    }
    if (code > 0x7F) {
        out.append(unicode_escape(code));
        return;
    }
    out.append("\\x");
    out.push_back(kHex[code >> 4]);
    out.push_back(kHex[code & 0xF]);
}

// Tests every byte offset. Continuation bytes (0x80..0xBF) match none of leading_control's first
// bytes, so only real character starts can report a control.
bool holds_control(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (leading_control(utf8.substr(i))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string unicode_escape(char32_t code) {
    return {'\\',
            'u',
            kHex[(code >> 12) & 0xF],
            kHex[(code >> 8) & 0xF],
            kHex[(code >> 4) & 0xF],
            kHex[code & 0xF]};
}

std::optional<ControlCharacter> leading_control(std::string_view utf8) {
    if (utf8.empty()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (byte(0) < 0x20 || byte(0) == 0x7F) {
        return ControlCharacter{byte(0), 1};
    }
    // U+0080..U+009F are C2 80..C2 9F.
    if (byte(0) == 0xC2 && utf8.size() >= 2 && byte(1) >= 0x80 && byte(1) <= 0x9F) {
        // C2 followed by a byte from 80 to BF encodes U+0080..U+00BF, so the second byte is the
        // code point itself: C2 85 is U+0085.
        return ControlCharacter{byte(1), 2};
    }
    // U+202A..U+202E are E2 80 AA..AE; U+2066..U+2069 are E2 81 A6..A9.
    if (byte(0) == 0xE2 && utf8.size() >= 3) {
        const bool embedding = byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE;
        const bool isolate = byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
        if (embedding || isolate) {
            // Rebuilds the code point from the three bytes: E2 80 AE gives 0x2000 | 0 | 0x2E =
            // U+202E, and E2 81 A6 gives 0x2000 | 0x40 | 0x26 = U+2066.
            const char32_t code = 0x2000 | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
            return ControlCharacter{code, 3};
        }
    }
    return std::nullopt;
}

std::string printable_text(std::string_view utf8) {
    std::string out;
    // The eight spare bytes leave room for a few escapes before the string must grow.
    out.reserve(utf8.size() + 8);
    while (!utf8.empty()) {
        if (const auto control = leading_control(utf8)) {
            append_escape(out, control->code);
            utf8.remove_prefix(control->length);
        } else {
            // Other bytes, including every byte of non-control multibyte characters, are copied
            // one at a time, so those characters pass through intact.
            out.push_back(utf8.front());
            utf8.remove_prefix(1);
        }
    }
    return out;
}

std::string_view text_in_form(std::string_view utf8, NameForm form, std::string& scratch) {
    // The input itself is returned when nothing needs escaping; otherwise the returned view points
    // into `scratch` and lasts until `scratch` changes.
    if (form == NameForm::exact || !holds_control(utf8)) {
        return utf8;
    }
    scratch = printable_text(utf8);
    return scratch;
}

}  // namespace vantorel
