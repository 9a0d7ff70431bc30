#pragma once
// The string literals of C++ source text, with their escapes decoded: how a
// test gathers the texts a program shows from where they are written,
// instead of repeating them. Comments and character literals are skipped;
// raw strings are taken as written.

#include <string>
#include <string_view>
#include <vector>

namespace vantorel::testing {

// The literals of `source` in order, as UTF-8 bytes (escapes such as \n,
// \x.. and \u.... decoded; adjacent literals stay separate).
std::vector<std::string> string_literals(std::string_view source);

}  // namespace vantorel::testing
