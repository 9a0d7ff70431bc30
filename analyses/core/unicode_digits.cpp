#include "analyses/core/unicode_digits.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/native_path.h"

namespace vantorel {
namespace {

// Every block of decimal digits in Unicode is ten consecutive code points
// from zero to nine, so the zeros alone describe the whole category.
constexpr std::array<char32_t, 68> kDigitZeros = {
    0x0030,   // ASCII
    0x0660,   // Arabic-Indic
    0x06F0,   // Extended Arabic-Indic
    0x07C0,   // NKo
    0x0966,   // Devanagari
    0x09E6,   // Bengali
    0x0A66,   // Gurmukhi
    0x0AE6,   // Gujarati
    0x0B66,   // Oriya
    0x0BE6,   // Tamil
    0x0C66,   // Telugu
    0x0CE6,   // Kannada
    0x0D66,   // Malayalam
    0x0DE6,   // Sinhala Lith
    0x0E50,   // Thai
    0x0ED0,   // Lao
    0x0F20,   // Tibetan
    0x1040,   // Myanmar
    0x1090,   // Myanmar Shan
    0x17E0,   // Khmer
    0x1810,   // Mongolian
    0x1946,   // Limbu
    0x19D0,   // New Tai Lue
    0x1A80,   // Tai Tham Hora
    0x1A90,   // Tai Tham Tham
    0x1B50,   // Balinese
    0x1BB0,   // Sundanese
    0x1C40,   // Lepcha
    0x1C50,   // Ol Chiki
    0xA620,   // Vai
    0xA8D0,   // Saurashtra
    0xA900,   // Kayah Li
    0xA9D0,   // Javanese
    0xA9F0,   // Myanmar Tai Laing
    0xAA50,   // Cham
    0xABF0,   // Meetei Mayek
    0xFF10,   // Fullwidth
    0x104A0,  // Osmanya
    0x10D30,  // Hanifi Rohingya
    0x11066,  // Brahmi
    0x110F0,  // Sora Sompeng
    0x11136,  // Chakma
    0x111D0,  // Sharada
    0x112F0,  // Khudawadi
    0x11450,  // Newa
    0x114D0,  // Tirhuta
    0x11650,  // Modi
    0x116C0,  // Takri
    0x11730,  // Ahom
    0x118E0,  // Warang Citi
    0x11950,  // Dives Akuru
    0x11C50,  // Bhaiksuki
    0x11D50,  // Masaram Gondi
    0x11DA0,  // Gunjala Gondi
    0x11F50,  // Kawi
    0x16A60,  // Mro
    0x16AC0,  // Tangsa
    0x16B50,  // Pahawh Hmong
    0x1D7CE,  // Mathematical bold
    0x1D7D8,  // Mathematical double-struck
    0x1D7E2,  // Mathematical sans-serif
    0x1D7EC,  // Mathematical sans-serif bold
    0x1D7F6,  // Mathematical monospace
    0x1E140,  // Nyiakeng Puachue Hmong
    0x1E2F0,  // Wancho
    0x1E4F0,  // Nag Mundari
    0x1E950,  // Adlam
    0x1FBF0,  // Segmented
};
static_assert(std::is_sorted(kDigitZeros.begin(), kDigitZeros.end()));

}  // namespace

std::optional<int> decimal_digit_value(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    // The last zero not above `c`: `c` is a digit when it lies within ten.
    const auto after = std::upper_bound(kDigitZeros.begin(), kDigitZeros.end(), c);
    if (after == kDigitZeros.begin()) {
        return std::nullopt;
    }
    const char32_t offset = c - *(after - 1);
    if (offset >= 10) {
        return std::nullopt;
    }
    return static_cast<int>(offset);
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
    if (!is_valid_utf8(text)) {
        return std::nullopt;
    }
    // Well-formed, so the lead byte alone gives each sequence's length.
    std::u32string code_points;
    code_points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        }
        code_points.push_back(c);
        i += length;
    }
    return code_points;
}

}  // namespace vantorel
