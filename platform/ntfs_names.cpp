/*
 * Decides whether a UTF-16 name from an NTFS volume can appear in a listing, and converts it to
 * the native string. On Windows the units are copied; elsewhere surrogate pairs are joined into
 * code points and appended as UTF-8. The combined call copies plain ASCII in one pass and falls
 * back to the full check and conversion at the first unit that is non-ASCII, NUL or a separator.
 */
#include "platform/ntfs_names.h"

#include "platform/dot_names.h"
#include "platform/utf8_sequence.h"

namespace vantorel::ntfs {
namespace {

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

bool listable(std::u16string_view name) {
    if (name.empty() || is_dot_or_dot_dot(name)) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == 0 || c == u'/' || c == static_cast<char16_t>(kPathSeparator)) {
            return false;
        }
#ifndef _WIN32
        if (is_high_surrogate(c)) {
            if (i + 1 == name.size() || !is_low_surrogate(name[i + 1])) {
                return false;
            }
            ++i;
        } else if (is_low_surrogate(c)) {
            return false;
        }
#endif
    }
    return true;
}

void to_native(std::u16string_view name, NativeString& out) {
    out.clear();
#ifdef _WIN32
    out.assign(name.begin(), name.end());
#else
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (is_high_surrogate(name[i])) {
            // Callers pass listable names, so a high surrogate is always followed by a low one;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        }
        detail::append_utf8(c, out);
    }
#endif
}

bool to_native_if_listable(std::u16string_view name, NativeString& out) {
    // Plain ASCII names, most of them, are checked as they are copied.
    out.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0x80 || c == 0 || c == u'/' || c == static_cast<char16_t>(kPathSeparator)) {
            if (!listable(name)) {
                return false;
            }
            to_native(name, out);
            return true;
        }
        out[i] = static_cast<NativeChar>(c);
    }
    // An all-ASCII name still needs the empty and dot checks that listable would have made.
    return !out.empty() && !is_dot_or_dot_dot(name);
}

}  // namespace vantorel::ntfs
