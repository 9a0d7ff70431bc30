#pragma once

#include <cstddef>
#include <string_view>

namespace vantorel::detail {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when the
// first byte does not start one (overlongs, surrogates and values past
// U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view s);

}  // namespace vantorel::detail
