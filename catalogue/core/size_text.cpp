/*
 * Writes sizes and decimals with std::to_chars in fixed notation, so the output is
 * locale-independent. format_size divides by 1024 until the value is below 1024, or until every
 * unit up to TB is passed, and prints the value with two decimals and its unit.
 */
#include "catalogue/core/size_text.h"

#include <array>
#include <charconv>
#include <string_view>

namespace vantorel {
namespace {

// Locale-independent, as every number the product shows.
std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point in fixed form, so 400 characters leave
    // room for a sign, the point and the decimals.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string fixed_two(double value, std::string_view unit) {
    std::string text = fixed(value, 2);
    text.push_back(' ');
    text.append(unit);
    return text;
}

}  // namespace

std::string format_size(double size) {
    // 1,536 bytes divides once to 1.5, giving "1.50 KB". 2^50 bytes divides five times to 1.0,
    // giving "1.00 PB".
    for (std::string_view unit : {"B", "KB", "MB", "GB", "TB"}) {
        if (size < 1024.0) {
            return fixed_two(size, unit);
        }
        size /= 1024.0;
    }
    return fixed_two(size, "PB");
}

std::string one_decimal(double value) {
    return fixed(value, 1);
}

}  // namespace vantorel
