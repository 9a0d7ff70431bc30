#include "platform/text_case.h"

#include <cstdint>

namespace vantorel {
namespace {

// Decodes the UTF-8 sequence at `s[i]`; returns its length, or 0 if malformed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    const std::uint8_t lead = b(0);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || i + n > s.size()) {
        return 0;
    }
    c = lead & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b(k) & 0x3F);
    }
    return n;
}

void encode(char32_t c, std::string& out) {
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
        encode(lower_code_point(c), out);
        i += n;
    }
}

std::string lower_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_lower_utf8(text, out);
    return out;
}

}  // namespace vantorel
