#include "analyses/core/threshold.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analyses/core/unicode_digits.h"

namespace vantorel {
namespace {

// The text with surrounding white space removed and every decimal digit of
// any script replaced by its ASCII digit; nothing when a character outside
// ASCII remains, since none can be part of a number.
std::optional<std::string> ascii_number_text(std::string_view utf8) {
    const std::optional<std::u32string> decoded = decode_utf8(utf8);
    if (!decoded) {
        return std::nullopt;
    }
    std::u32string_view text = *decoded;
    while (!text.empty() && is_white_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_white_space(text.back())) {
        text.remove_suffix(1);
    }
    std::string ascii;
    ascii.reserve(text.size());
    for (const char32_t c : text) {
        if (const auto digit = decimal_digit_value(c)) {
            ascii.push_back(static_cast<char>('0' + *digit));
        } else if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
        } else {
            return std::nullopt;
        }
    }
    return ascii;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
    return text.size() == lower_word.size() &&
           std::equal(text.begin(), text.end(), lower_word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A number taken apart: its digits without underscores.
struct DecimalParts {
    std::string whole, fraction;
    bool exponent_negative = false;
    std::string exponent;
};

// Reads digits with single underscores between them from the front of
// `text` into `digits`; false when there is no digit or an underscore is
// misplaced.
bool read_digits(std::string_view& text, std::string& digits) {
    if (text.empty() || !is_digit(text.front())) {
        return false;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_digit(text[i])) {
            digits.push_back(text[i++]);
        } else if (text[i] == '_' && i + 1 < text.size() && is_digit(text[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    text.remove_prefix(i);
    return true;
}

// digits ["." [digits]] | "." digits, then [("e" | "E") [sign] digits],
// and nothing after.
std::optional<DecimalParts> split_decimal(std::string_view text) {
    DecimalParts parts;
    const bool has_whole = !text.empty() && is_digit(text.front());
    if (has_whole) {
        read_digits(text, parts.whole);
    }
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        const bool has_fraction = !text.empty() && is_digit(text.front());
        if (has_fraction) {
            read_digits(text, parts.fraction);
        } else if (!has_whole) {
            return std::nullopt;
        }
    } else if (!has_whole) {
        return std::nullopt;
    }
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            parts.exponent_negative = text.front() == '-';
            text.remove_prefix(1);
        }
        if (!read_digits(text, parts.exponent)) {
            return std::nullopt;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return parts;
}

// Whether a value too large or too small for a double is large: the decimal
// position of its first significant digit (saturated, since exponents may
// have any number of digits) is positive. Zero never gets here.
bool is_beyond_largest(const DecimalParts& parts) {
    std::int64_t exponent = 0;
    for (const char c : parts.exponent) {
        exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000'000);
    }
    if (parts.exponent_negative) {
        exponent = -exponent;
    }
    const std::size_t first = parts.whole.find_first_not_of('0');
    if (first != std::string::npos) {
        return exponent + static_cast<std::int64_t>(parts.whole.size() - first) > 0;
    }
    const std::size_t leading_zeros = parts.fraction.find_first_not_of('0');
    return exponent - static_cast<std::int64_t>(leading_zeros) > 0;
}

// The nearest double to the decimal value, correctly rounded.
double nearest_double(const DecimalParts& parts) {
    std::string plain = parts.whole.empty() ? std::string("0") : parts.whole;
    plain += '.';
    plain += parts.fraction.empty() ? std::string("0") : parts.fraction;
    plain += parts.exponent_negative ? "e-" : "e";
    plain += parts.exponent.empty() ? std::string("0") : parts.exponent;
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return is_beyond_largest(parts) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

}  // namespace

std::optional<double> parse_threshold(std::string_view text) {
    const std::optional<std::string> ascii = ascii_number_text(text);
    if (!ascii) {
        return std::nullopt;
    }
    std::string_view body = *ascii;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    double magnitude = 0.0;
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (equals_ignoring_case(body, "nan")) {
        magnitude = std::numeric_limits<double>::quiet_NaN();
    } else if (const auto parts = split_decimal(body)) {
        magnitude = nearest_double(*parts);
    } else {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

std::string threshold_text(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The shortest round-trip digits, in the form "d.ddde±XX".
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                      std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), result.ptr - buffer.data());
    const std::size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    std::erase(digits, '.');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
    if (scientific[e + 1] == '-') {
        exponent = -exponent;
    }

    std::string text = std::signbit(value) ? "-" : "";
    if (exponent >= -4 && exponent <= 15) {
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-point), '0');
            text += digits;
        } else if (static_cast<std::size_t>(point) >= digits.size()) {
            text += digits;
            text.append(point - digits.size(), '0');
            text += ".0";
        } else {
            text += digits.substr(0, point);
            text += '.';
            text += digits.substr(point);
        }
        return text;
    }
    text += digits.substr(0, 1);
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

}  // namespace vantorel
