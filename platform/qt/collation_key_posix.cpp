/*
 * On POSIX systems the key is Qt's own sort key, compared by Qt.
 */
#include "platform/qt/collation_key.h"

namespace vantorel {

CollationKey collation_key(const QCollator& collator, const QString& text) {
    return collator.sortKey(text);
}

int compare_keys(const CollationKey& a, const CollationKey& b) {
    return a.compare(b);
}

}  // namespace vantorel
