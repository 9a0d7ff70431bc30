/*
 * Maps letter case with the invariant locale's tables. Code points above U+FFFF go to the call as
 * a UTF-16 surrogate pair and are decoded back from the pair it returns.
 */
#include "platform/text_case.h"
#include "platform/win_util.h"

namespace vantorel {

char32_t lower_code_point(char32_t c) {
    wchar_t units[2];
    int count = 1;
    if (c < 0x10000) {
        units[0] = static_cast<wchar_t>(c);
    } else {
        const char32_t v = c - 0x10000;
        // For U+10400, v is 0x400, so the pair is D801 DC00.
        units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        count = 2;
    }
    wchar_t lower[2] = {};
    // A result of another length than the input cannot be turned back into one code point, so the
    // input is kept.
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units, count, lower, 2, nullptr,
                        nullptr, 0) != count) {
        return c;
    }
    if (count == 1) {
        return lower[0];
    }
    return 0x10000 + ((static_cast<char32_t>(lower[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(lower[1]) - 0xDC00);
}

NativeString folded_file_name(NativeView name) {
    // Upper case, as NTFS compares names.
    NativeString folded(name);
    if (!name.empty()) {
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(),
                        static_cast<int>(name.size()), folded.data(),
                        static_cast<int>(folded.size()), nullptr, nullptr, 0);
    }
    return folded;
}

}  // namespace vantorel
