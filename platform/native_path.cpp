/*
 * Implements the POSIX side of the native-path helpers: UTF-8 checks, trimming trailing
 * separators, making paths absolute against the working folder, joining names and building display
 * text. `utf8_sequence_length` does the core work. `is_valid_utf8` walks the text with it, and
 * `display_text` uses it to copy each well-formed sequence and put U+FFFD in place of each byte
 * that starts none. `display_text` and `display_view` check validity first, so valid names come
 * back unchanged. `without_trailing_separators` and `is_valid_utf8` are built on every platform.
 * `typed_path` and `native_from_utf8` return their input bytes as they are.
 */
#include "platform/native_path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace vantorel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when the
// first byte does not start one (overlongs, surrogates and values past
// U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // low and high bound only the second byte. E0 raises low to A0 to refuse overlong forms, ED
    // lowers high to 9F to refuse surrogates, F0 raises low to 90, and F4 lowers high to 8F to
    // stop at U+10FFFF. For example, ED A0 80 would encode U+D800; its A0 is above 9F, so it
    // returns 0.
    std::uint8_t low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short at the end of the view gives 0 instead of reading past it.
    if (s.size() < length) {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    // All-ASCII text skips the per-sequence walk.
    if (is_ascii(text)) {
        return true;
    }
    while (!text.empty()) {
        const std::size_t n = utf8_sequence_length(text);
        if (n == 0) {
            return false;
        }
        text.remove_prefix(n);
    }
    return true;
}

NativeView without_trailing_separators(NativeView path) {
    // The size check keeps a lone root, so "///" ends as "/".
    while (path.size() > 1 && is_path_separator(path.back())) {
#ifdef _WIN32
        if (path[path.size() - 2] == L':') {
            break;  // "C:" alone is the drive's working folder
        }
#endif
        path.remove_suffix(1);
    }
    return path;
}

#ifndef _WIN32

bool is_absolute_path(NativeView path) {
    return !path.empty() && path.front() == '/';
}

std::optional<NativeString> typed_path(NativeView typed, std::string*) {
    return NativeString(typed);
}

NativeString absolute_path(NativeView path) {
    if (path.empty() || is_absolute_path(path)) {
        return NativeString(path);
    }
    std::string folder(PATH_MAX, '\0');
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles until the
    // folder fits.
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            return NativeString(path);  // the call that follows reports the error
        }
        folder.resize(folder.size() * 2);
    }
    // Trims the buffer to the terminating NUL that getcwd wrote.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return join_path(folder, path);
}

std::size_t character_count(NativeView text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char unit) {
        // Counts lead bytes: "é" is C3 A9, which gives 1. Each stray continuation byte in invalid
        // text goes uncounted.
        return (static_cast<unsigned char>(unit) & 0xC0) != 0x80;  // not a continuation byte
    }));
}

NativeString join_path(NativeView dir, NativeView name) {
    NativeString joined;
    joined.reserve(dir.size() + 1 + name.size());
    joined.append(dir);
    // Avoids a doubled slash: "/" and "a" give "/a". An empty dir gives the name alone.
    if (!dir.empty() && dir.back() != '/') {
        joined.push_back('/');
    }
    joined.append(name);
    return joined;
}

std::string display_text(NativeView native) {
    if (is_valid_utf8(native)) {
        return std::string(native);
    }
    std::string text;
    // The extra 8 bytes leave room for a few replacements, each of which turns 1 byte into 3.
    text.reserve(native.size() + 8);
    while (!native.empty()) {
        const std::size_t n = utf8_sequence_length(native);
        if (n == 0) {
            text.append(kReplacement);
            // Only one byte is dropped, so a valid sequence right after a bad byte is still kept.
            native.remove_prefix(1);
        } else {
            text.append(native.substr(0, n));
            native.remove_prefix(n);
        }
    }
    return text;
}

std::string_view display_view(NativeView native, std::string& scratch) {
    if (is_valid_utf8(native)) {
        // The result views the caller's data, and scratch is left untouched.
        return native;
    }
    scratch = display_text(native);
    return scratch;
}

NativeString native_from_utf8(std::string_view text) {
    return NativeString(text);
}

#endif

}  // namespace vantorel
