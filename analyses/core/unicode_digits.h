#pragma once
// The Unicode character classes that numbers typed by users are made of:
// decimal digits of every script (general category Nd) and white space
// (the White_Space property). Unicode 15.1.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// The value 0..9 of a decimal digit of any script, or nothing.
std::optional<int> decimal_digit_value(char32_t c);

// True for the characters with the White_Space property, the ideographic
// space U+3000 among them.
bool is_white_space(char32_t c);

// The code points of well-formed UTF-8 text, or nothing when it is not.
std::optional<std::u32string> decode_utf8(std::string_view text);

}  // namespace vantorel
