// The POSIX side of native paths: names are bytes, shown as UTF-8.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/native_path.h"
#include "platform/utf8_sequence.h"

namespace vantorel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

bool is_absolute_path(NativeView path) {
    return !path.empty() && path.front() == '/';
}

std::optional<NativeString> typed_path(NativeView typed, std::string*) {
    return NativeString(typed);
}

// An empty or rooted path is returned as it is. Anything else is joined to the working folder.
NativeString absolute_path(NativeView path) {
    if (path.empty() || is_absolute_path(path)) {
        return NativeString(path);
    }
    std::string folder(PATH_MAX, '\0');
    // Doubles the buffer while getcwd reports ERANGE. Any other failure returns the path
    // unchanged.
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            return NativeString(path);  // the call that follows reports the error
        }
        folder.resize(folder.size() * 2);
    }
    // Cuts the buffer back to the text before getcwd's terminating NUL.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return join_path(folder, path);
}

std::size_t character_count(NativeView text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char unit) {
        // Counts every byte that is not of the form 10xxxxxx, so a two-byte "é" counts once.
        return (static_cast<unsigned char>(unit) & 0xC0) != 0x80;  // not a continuation byte
    }));
}

NativeString join_path(NativeView dir, NativeView name) {
    NativeString joined;
    joined.reserve(dir.size() + 1 + name.size());
    joined.append(dir);
    // No slash is added after a dir that already ends in one, or after an empty dir.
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
    // The extra room covers a few 3-byte replacements for single bad bytes.
    text.reserve(native.size() + 8);
    while (!native.empty()) {
        const std::size_t n = detail::utf8_sequence_length(native);
        // A zero length means no well-formed sequence starts here, so one byte becomes U+FFFD and
        // the scan resumes at the next byte.
        if (n == 0) {
            text.append(kReplacement);
            native.remove_prefix(1);
        } else {
            text.append(native.substr(0, n));
            native.remove_prefix(n);
        }
    }
    return text;
}

std::string_view display_view(NativeView native, std::string& scratch) {
    // Valid text is returned as a view of the caller's bytes, so no copy is made.
    if (is_valid_utf8(native)) {
        return native;
    }
    scratch = display_text(native);
    return scratch;
}

NativeString native_from_utf8(std::string_view text) {
    return NativeString(text);
}

}  // namespace vantorel
