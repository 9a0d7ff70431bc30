#pragma once
// Unicode lower-casing of UTF-8 text (simple case mapping, so "ＡＢＣ" becomes
// "ａｂｃ" and "É" becomes "é"). Invalid bytes are kept as they are.

#include <string>
#include <string_view>

#include "platform/native_path.h"

namespace vantorel {

std::string lower_utf8(std::string_view text);

// Appends the lower-cased `text` to `out`; lets hot loops reuse one buffer.
void append_lower_utf8(std::string_view text, std::string& out);

// Lower-cases one code point (platform case tables).
char32_t lower_code_point(char32_t c);

// The form under which two file names are one name in a folder: on Windows
// names that differ only in letter case are one ("A.txt" and "a.TXT");
// elsewhere every byte counts.
NativeString folded_file_name(NativeView name);

}  // namespace vantorel
