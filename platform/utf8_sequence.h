#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel::detail {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when the
// first byte does not start one (overlongs, surrogates and values past
// U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view s);

// Appends the UTF-8 sequence of code point `c` (at most U+10FFFF).
inline void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace vantorel::detail
