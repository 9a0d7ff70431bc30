#pragma once
// The display order of the file lists. A list shows positions into a shared
// record list; sorting rearranges those positions and never copies a record.
// Sizes sort by bytes, times chronologically, texts by the user's collation
// (numbers inside names by value, as the desktop's file browser does).
// Equal keys keep catalogue order, in either direction.

#include <QCollator>
#include <QString>
#include <Qt>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "catalogue/core/catalogue.h"

namespace vantorel {

enum class RecordKey { catalogue, name, type, size, mtime, path };

// The collation names are listed in: the user's, with numbers inside names
// compared by value.
QCollator user_collator();

// Sorts `positions` by the number `number_of(position)` in `order`. Equal
// numbers keep the positions' own order, in either direction.
template <typename NumberOf>
void sort_by_number(std::vector<std::uint32_t>& positions, Qt::SortOrder order,
                    NumberOf number_of) {
    struct Entry {
        std::uint64_t number;
        std::uint32_t position;
    };
    std::vector<Entry> entries;
    entries.reserve(positions.size());
    for (const std::uint32_t position : positions) {
        entries.push_back({static_cast<std::uint64_t>(number_of(position)), position});
    }
    const bool up = order == Qt::AscendingOrder;
    std::ranges::sort(entries, [up](const Entry& a, const Entry& b) {
        if (a.number != b.number) {
            return up ? a.number < b.number : a.number > b.number;
        }
        return a.position < b.position;
    });
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = entries[i].position;
    }
}

// A time in seconds since 1970 as an unsigned number in the same order, for
// `sort_by_number`: the sign bit flipped puts the times before 1970 first.
constexpr std::uint64_t time_number(std::int64_t seconds) {
    return static_cast<std::uint64_t>(seconds) ^ (std::uint64_t{1} << 63);
}

// Sorts `positions` by the text `text_of(position)` in the user's collation,
// in `order`; equal texts keep the positions' own order. Large lists are
// keyed on several threads at once, so `text_of` must be safe to call from
// several threads.
void sort_by_text(std::vector<std::uint32_t>& positions, Qt::SortOrder order,
                  const std::function<QString(std::uint32_t)>& text_of);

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
