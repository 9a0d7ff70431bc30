#pragma once

#include <string>

namespace vantorel {

// "{value with two decimals} {unit}", B to TB then PB. The unit is chosen
// before rounding (1,048,575 bytes is "1024.00 KB") and the decimals are the
// correctly rounded form of the double.
std::string format_size(double size);

}  // namespace vantorel
