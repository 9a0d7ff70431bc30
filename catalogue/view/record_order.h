#pragma once
// The display order of the file lists. A list shows positions into a shared
// record list; sorting rearranges those positions and never copies a record.
// Sizes sort by bytes, times chronologically, texts by the user's collation
// (numbers inside names by value, as the desktop's file browser does).
// Equal keys keep catalogue order, in either direction.

#include <QCollator>
#include <Qt>
#include <cstdint>
#include <vector>

#include "catalogue/core/catalogue.h"

namespace vantorel {

enum class RecordKey { catalogue, name, type, size, mtime, path };

// The collation names are listed in: the user's, with numbers inside names
// compared by value.
QCollator user_collator();

// Sorts `rows`, positions into `records`, by `key` in `order`.
void sort_positions(std::vector<std::uint32_t>& rows, const Records& records, RecordKey key,
                    Qt::SortOrder order);

// A list's current order, with the whole list's sorted positions kept, so
// that each keystroke of a filter over a sorted list takes one pass instead
// of a sort.
class RowOrder {
public:
    void set(RecordKey key, Qt::SortOrder order);
    bool is_catalogue_order() const {
        return key_ == RecordKey::catalogue && order_ == Qt::AscendingOrder;
    }

    // `rows`, distinct positions into `records`, in display order.
    std::vector<std::uint32_t> arrange(const Records& records, std::vector<std::uint32_t> rows);

private:
    RecordKey key_ = RecordKey::catalogue;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    Records sorted_records_;  // the list `sorted_all_` belongs to
    std::vector<std::uint32_t> sorted_all_;
};

}  // namespace vantorel
