/*
 * Collects the string literals of C++ source text and decodes their escapes into UTF-8 bytes.
 * Comments and character literals are stepped over, so quotes inside them are not taken as
 * strings. string_literals scans one position at a time: ordinary literals go through
 * decode_escape, which uses read_number for numeric escapes and append_utf8 for universal
 * character names. Raw strings are copied as they stand up to their closing delimiter.
 */
#include "tests/support/source_literals.h"

#include <cctype>
#include <cstdint>

namespace vantorel::testing {
namespace {

// For example, 0xE9 is below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3 followed by
// 0x80|(0xE9&0x3F) = 0xA9.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads up to `max` digits of `base` at `i`.
std::uint32_t read_number(std::string_view s, std::size_t& i, int base, int max) {
    std::uint32_t value = 0;
    // Stops at `max` digits, at the end of the text or at the first character that is no digit of
    // `base`, leaving `i` on it. For example, "41g" in base 16 gives 0x41 and leaves `i` on g.
    for (int n = 0; n < max && i < s.size(); ++n, ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        // 99 marks a non-digit, since it exceeds any base passed in.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                      : 99;
        if (digit >= base) {
            break;
        }
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Decodes the escape after the backslash at `i`, which moves past it.
void decode_escape(std::string_view s, std::size_t& i, std::string& out) {
    const char c = s[i++];
    switch (c) {
        case 'n':
            out += '\n';
            return;
        case 't':
            out += '\t';
            return;
        case 'r':
            out += '\r';
            return;
        case 'x':
            // Up to eight hex digits are read, and the value is cast to a single char.
            out += static_cast<char>(read_number(s, i, 16, 8));
            return;
        case 'u':
            append_utf8(out, read_number(s, i, 16, 4));
            return;
        case 'U':
            append_utf8(out, read_number(s, i, 16, 8));
            return;
        default:
            if (c >= '0' && c <= '7') {
                // Stepping back lets the first octal digit be read as well; for example, \101
                // gives 65.
                --i;
                out += static_cast<char>(read_number(s, i, 8, 3));
            } else {
                out += c;  // \\, \", \' and the rest stand for themselves
            }
    }
}

bool is_word(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

std::vector<std::string> string_literals(std::string_view s) {
    std::vector<std::string> literals;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.substr(i, 2) == "//") {
            // At a line comment on the last line find gives npos, which ends the scan below.
            i = s.find('\n', i);
        } else if (s.substr(i, 2) == "/*") {
            i = s.find("*/", i);
            i = i == std::string_view::npos ? i : i + 2;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
            // The delimiter is the text between the quote and '('. For example, R"x(a)x" closes at
            // )x" and yields a.
            const std::size_t open = s.find('(', i);
            const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t end = s.find(close, open);
            literals.emplace_back(s.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (s[i] == '"') {
            std::string text;
            // An escape is decoded whole, so an escaped quote does not end the literal.
            for (++i; i < s.size() && s[i] != '"';) {
                if (s[i] == '\\') {
                    ++i;
                    decode_escape(s, i, text);
                } else {
                    text += s[i++];
                }
            }
            literals.push_back(std::move(text));
            // Steps past the closing quote.
            ++i;
        } else if (s[i] == '\'' && (i == 0 || !is_word(s[i - 1]))) {
            // A character literal; a quote after a digit separates digits.
            for (++i; i < s.size() && s[i] != '\''; i += s[i] == '\\' ? 2 : 1) {
            }
            // Steps past the closing quote of the character literal; the loop above moves two
            // places over an escaped character.
            ++i;
        } else {
            ++i;
        }
        // An unterminated comment leaves `i` at npos, which would otherwise wrap the next step.
        if (i == std::string_view::npos) {
            break;
        }
    }
    return literals;
}

}  // namespace vantorel::testing
