#pragma once
// A text's collation key, for sorting long lists: comparing two keys orders
// their texts as the collator does, without collating the texts again.

#include <QCollator>
#include <QString>

#ifdef _WIN32
#include <string>
#else
#include <QCollatorSortKey>
#endif

namespace vantorel {

#ifdef _WIN32
// The system's own key (LCMapStringEx), as bytes. Qt 6.4's QCollatorSortKey
// keeps that key in a string of twice its length, the rest uninitialised,
// and compares it as UTF-16: lists sorted by name came out in no order.
using CollationKey = std::string;
#else
using CollationKey = QCollatorSortKey;
#endif

// The key of `text` under `collator`'s locale, case and numeric mode.
CollationKey collation_key(const QCollator& collator, const QString& text);

// Less than, equal to or greater than zero as `a`'s text orders before,
// with or after `b`'s.
int compare_keys(const CollationKey& a, const CollationKey& b);

}  // namespace vantorel
