#include "platform/qt/collation_key.h"

#include <windows.h>

#include <algorithm>

namespace vantorel {
namespace {

DWORD key_flags(const QCollator& collator) {
    DWORD flags = LCMAP_SORTKEY;
    if (collator.numericMode()) {
        flags |= SORT_DIGITSASNUMBERS;
    }
    if (collator.caseSensitivity() == Qt::CaseInsensitive) {
        flags |= NORM_IGNORECASE;
    }
    if (collator.ignorePunctuation()) {
        flags |= NORM_IGNORESYMBOLS;
    }
    return flags;
}

}  // namespace

CollationKey collation_key(const QCollator& collator, const QString& text) {
    // The system takes no empty text; an empty key sorts before all others.
    if (text.isEmpty()) {
        return {};
    }
    // "zh_CN" is "zh-CN" to Windows.
    const std::wstring locale = collator.locale().name().replace('_', '-').toStdWString();
    const DWORD flags = key_flags(collator);
    const auto* source = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    // The key is bytes, though the call is typed for wide characters; sizes
    // count bytes.
    const auto map = [&](wchar_t* key, int bytes) {
        return ::LCMapStringEx(locale.c_str(), flags, source, length, key, bytes, nullptr, nullptr,
                               0);
    };
    CollationKey key(static_cast<std::size_t>(std::max(map(nullptr, 0), 0)), '\0');
    if (!key.empty()) {
        const int written =
            map(reinterpret_cast<wchar_t*>(key.data()), static_cast<int>(key.size()));
        key.resize(static_cast<std::size_t>(std::max(written, 0)));
    }
    return key;
}

int compare_keys(const CollationKey& a, const CollationKey& b) {
    return a.compare(b);  // bytes, unsigned
}

}  // namespace vantorel
