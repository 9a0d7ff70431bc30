/*
 * Lower-cases UTF-8 text one code point at a time: ASCII is mapped inline, each multi-byte
 * sequence is decoded here, mapped by the platform's lower_code_point and re-encoded by
 * append_utf8, and a byte that starts no decodable sequence is copied as it is, so the scan picks
 * up again at the next byte.
 */
#include "platform/text_case.h"

#include <cstdint>

#include "platform/utf8_sequence.h"

namespace vantorel {
namespace {

// Decodes the UTF-8 sequence at `s[i]`; returns its length, or 0 if malformed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    const std::uint8_t lead = b(0);
    // A lead byte from 0x80 to 0xBF is a continuation byte and starts nothing.
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || i + n > s.size()) {
        return 0;
    }
    // For "É" (C3 89), 0xC3 & 0x1F is 3, then (3 << 6) | 0x09 gives U+00C9.
    c = lead & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b(k) & 0x3F);
    }
    return n;
}

}  // namespace

void append_lower_utf8(std::string_view text, std::string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32)
                                                     : static_cast<char>(byte));
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t n = decode(text, i, c);
        if (n == 0) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        detail::append_utf8(lower_code_point(c), out);
        i += n;
    }
}

std::string lower_utf8(std::string_view text) {
    std::string out;
    // Only a hint, since lower-casing may change a sequence's byte length.
    out.reserve(text.size());
    append_lower_utf8(text, out);
    return out;
}

}  // namespace vantorel
