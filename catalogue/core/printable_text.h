#pragma once
// Names made safe to show on a terminal. A file name may hold characters that
// a terminal acts on instead of showing: a line break splits an entry over
// two lines, an escape sequence repaints the screen, a bidi override reverses
// the rest of the line. Written as visible escapes they can do neither.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// How names are written: exactly (files and pipes, where programs read them)
// or printable (a terminal, where people read them).
enum class NameForm { exact, printable };

struct ControlCharacter {
    char32_t code;       // the code point
    std::size_t length;  // its length in UTF-8 bytes
};

// The control character `utf8` starts with, if any: a C0 control, DEL, a C1
// control (U+0080..U+009F) or a bidi embedding, override or isolate
// (U+202A..U+202E, U+2066..U+2069).
std::optional<ControlCharacter> leading_control(std::string_view utf8);

// "\u" and four lower-case hexadecimal digits, as in "\u202e" (and JSON).
std::string unicode_escape(char32_t code);

// `utf8` with every control character written as an escape: "\t", "\n" and
// "\r"; "\x1b" for the other C0 controls and DEL; "\u0085" or "\u202e" above.
// Backslashes stay as they are (Windows paths are full of them), so the
// escapes are for reading, not for turning back into the name.
std::string printable_text(std::string_view utf8);

// `utf8` in `form`: itself when exact or free of control characters,
// otherwise its printable text, kept in `scratch`.
std::string_view text_in_form(std::string_view utf8, NameForm form, std::string& scratch);

}  // namespace vantorel
