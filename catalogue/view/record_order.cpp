#include "catalogue/view/record_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <array>
#include <numeric>

#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

QCollator user_collator() {
    QLocale locale;  // the user's
    // The C locale compares code points, which puts "Z" before "a"; a list
    // of names wants a collation.
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    return collator;
}

// The local time text read as one number, YYYYMMDDhhmmss: its fields run
// from the largest unit to the smallest at fixed places.
std::uint64_t time_number(const TimeText& text) {
    std::uint64_t number = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    return number;
}

// The types' places in collation order of their names: only a handful of
// names, so they are compared once rather than once per record.
std::array<std::uint64_t, 256> type_ranks() {
    std::vector<FileType> types;
    for (const FileTypeInfo& info : file_types()) {
        types.push_back(info.type);
    }
    const QCollator collator = user_collator();
    std::ranges::stable_sort(types, [&](FileType a, FileType b) {
        return collator.compare(qstring(type_name(a)), qstring(type_name(b))) < 0;
    });
    std::array<std::uint64_t, 256> ranks{};
    for (std::size_t i = 0; i < types.size(); ++i) {
        ranks[static_cast<std::uint8_t>(types[i])] = i;
    }
    return ranks;
}

// Sorts by a number per record; ties go by position.
template <typename NumberOf>
void sort_by_number(std::vector<std::uint32_t>& rows, const RecordList& records,
                    Qt::SortOrder order, NumberOf number_of) {
    struct Entry {
        std::uint64_t number;
        std::uint32_t position;
    };
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (std::uint32_t position : rows) {
        entries.push_back({number_of(position, *records[position]), position});
    }
    const bool up = order == Qt::AscendingOrder;
    std::ranges::sort(entries, [up](const Entry& a, const Entry& b) {
        if (a.number != b.number) {
            return up ? a.number < b.number : a.number > b.number;
        }
        return a.position < b.position;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = entries[i].position;
    }
}

// Sorts by text in collation order. Each text is turned into its collation
// key once; comparing keys is then a plain comparison of their bytes.
template <typename TextOf>
void sort_by_text(std::vector<std::uint32_t>& rows, const RecordList& records, Qt::SortOrder order,
                  TextOf text_of) {
    const QCollator collator = user_collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (std::uint32_t position : rows) {
        keys.push_back(collator.sortKey(text_of(*records[position])));
    }
    std::vector<std::uint32_t> by_key(rows.size());
    std::iota(by_key.begin(), by_key.end(), 0u);
    const bool up = order == Qt::AscendingOrder;
    std::ranges::sort(by_key, [&](std::uint32_t a, std::uint32_t b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0) {
            return up ? c < 0 : c > 0;
        }
        return rows[a] < rows[b];
    });
    std::vector<std::uint32_t> sorted(rows.size());
    for (std::size_t i = 0; i < by_key.size(); ++i) {
        sorted[i] = rows[by_key[i]];
    }
    rows = std::move(sorted);
}

}  // namespace

void sort_positions(std::vector<std::uint32_t>& rows, const RecordList& records, RecordKey key,
                    Qt::SortOrder order) {
    switch (key) {
        case RecordKey::catalogue:
            sort_by_number(rows, records, order,
                           [](std::uint32_t position, const FileRecord&) { return position; });
            break;
        case RecordKey::size:
            sort_by_number(rows, records, order,
                           [](std::uint32_t, const FileRecord& record) { return record.size; });
            break;
        case RecordKey::mtime:
            sort_by_number(rows, records, order, [](std::uint32_t, const FileRecord& record) {
                return time_number(record.mtime);
            });
            break;
        case RecordKey::type:
            sort_by_number(rows, records, order,
                           [ranks = type_ranks()](std::uint32_t, const FileRecord& record) {
                               return ranks[static_cast<std::uint8_t>(record.type)];
                           });
            break;
        case RecordKey::name:
            sort_by_text(rows, records, order, [](const FileRecord& record) {
                return display_qstring(record.native_name());
            });
            break;
        case RecordKey::path:
            sort_by_text(rows, records, order,
                         [](const FileRecord& record) { return display_qstring(record.path); });
            break;
    }
}

void RowOrder::set(RecordKey key, Qt::SortOrder order) {
    if (key != key_ || order != order_) {
        key_ = key;
        order_ = order;
        sorted_records_.reset();
        sorted_all_.clear();
    }
}

std::vector<std::uint32_t> RowOrder::arrange(const SharedRecords& records,
                                             std::vector<std::uint32_t> rows) {
    if (is_catalogue_order()) {
        if (!std::ranges::is_sorted(rows)) {
            std::ranges::sort(rows);
        }
        return rows;
    }
    if (sorted_records_ != records) {
        sorted_records_.reset();
        sorted_all_.clear();
        // A few rows out of many sort faster alone than the whole list would.
        if (rows.size() < records->size() / 8) {
            sort_positions(rows, *records, key_, order_);
            return rows;
        }
        sorted_all_.resize(records->size());
        std::iota(sorted_all_.begin(), sorted_all_.end(), 0u);
        sort_positions(sorted_all_, *records, key_, order_);
        sorted_records_ = records;
    }
    if (rows.size() == sorted_all_.size()) {
        return sorted_all_;  // every row (positions are distinct)
    }
    std::vector<bool> shown(records->size());
    for (std::uint32_t position : rows) {
        shown[position] = true;
    }
    rows.clear();
    for (std::uint32_t position : sorted_all_) {
        if (shown[position]) {
            rows.push_back(position);
        }
    }
    return rows;
}

}  // namespace vantorel
