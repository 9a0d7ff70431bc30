#pragma once

#include <string>

namespace vantorel {

// "{value with two decimals} {unit}", B to TB then PB. The unit is chosen
// before rounding (1,048,575 bytes is "1024.00 KB") and the decimals are the
// correctly rounded form of the double.
std::string format_size(double size);

// `value` with one decimal, correctly rounded, whatever the locale: shares
// and percentages ("33.3").
std::string one_decimal(double value);

}  // namespace vantorel
