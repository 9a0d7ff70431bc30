#pragma once
// The size threshold of the large-file list: the number typed by the user and
// the text that shows it back.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Reads a threshold typed by the user as a real number. Accepted, with any
// surrounding white space (the ideographic space included): an optional
// sign and then either decimal digits of any script with an optional
// fraction and exponent ("100", "１００", "1_000.5", ".5", "1e3"; single
// underscores only between digits), or "inf", "infinity" or "nan" in any
// case. The result is the double nearest to the decimal value (beyond the
// range of doubles: infinity or zero). Nothing for any other text.
std::optional<double> parse_threshold(std::string_view text);

// The shortest decimal text that reads back as `value`, always with a
// fraction or an exponent: positional for decimal exponents -4 to 15
// ("100.0", "0.0001"), otherwise scientific ("1e+20", "1.5e-05");
// "inf", "-inf" and "nan" as such.
std::string threshold_text(double value);

}  // namespace vantorel
