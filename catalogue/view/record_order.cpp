#include "catalogue/view/record_order.h"

#include <QCollator>
#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <thread>

#include "platform/qt/collation_key.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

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

// A row with its text's collation key. Sorting these rather than indexes
// into a key list saves a dependent memory read per comparison.
struct KeyedRow {
    CollationKey key;
    std::uint32_t position;
};

// Ties go by position, so equal texts keep catalogue order.
struct KeyedOrder {
    bool up;
    bool operator()(const KeyedRow& a, const KeyedRow& b) const {
        const int c = compare_keys(a.key, b.key);
        if (c != 0) {
            return up ? c < 0 : c > 0;
        }
        return a.position < b.position;
    }
};

std::span<const std::uint32_t> part_rows(const std::vector<std::uint32_t>& rows, std::size_t part,
                                         std::size_t part_size) {
    const std::size_t begin = std::min(rows.size(), part * part_size);
    return std::span(rows).subspan(begin, std::min(part_size, rows.size() - begin));
}

// Keys and sorts `rows` on the calling thread. A collator serves one
// thread, so each part gets its own.
std::vector<KeyedRow> keyed_and_sorted(std::span<const std::uint32_t> rows, bool up,
                                       const std::function<QString(std::uint32_t)>& text_of) {
    const QCollator collator = user_collator();
    std::vector<KeyedRow> keyed;
    keyed.reserve(rows.size());
    for (std::uint32_t position : rows) {
        keyed.push_back({collation_key(collator, text_of(position)), position});
    }
    std::ranges::sort(keyed, KeyedOrder{up});
    return keyed;
}

}  // namespace

// Each text is turned into its collation key once; comparing keys is then a
// plain comparison of bytes. Making the keys is most of the work, so large
// lists are split among the cores and the sorted parts merged.
void sort_by_text(std::vector<std::uint32_t>& rows, Qt::SortOrder order,
                  const std::function<QString(std::uint32_t)>& text_of) {
    const bool up = order == Qt::AscendingOrder;
    constexpr std::size_t kRowsPerPart = 100'000;
    const std::size_t parts = std::clamp<std::size_t>(
        rows.size() / kRowsPerPart, 1, std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t part_size = (rows.size() + parts - 1) / parts;
    std::vector<std::vector<KeyedRow>> sorted(parts);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t part = 1; part < parts; ++part) {
            helpers.emplace_back([&, part] {
                sorted[part] = keyed_and_sorted(part_rows(rows, part, part_size), up, text_of);
            });
        }
        sorted[0] = keyed_and_sorted(part_rows(rows, 0, part_size), up, text_of);
    }
    std::vector<KeyedRow> merged = std::move(sorted[0]);
    for (std::size_t part = 1; part < parts; ++part) {
        const auto middle = static_cast<std::ptrdiff_t>(merged.size());
        std::ranges::move(sorted[part], std::back_inserter(merged));
        std::inplace_merge(merged.begin(), merged.begin() + middle, merged.end(), KeyedOrder{up});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = merged[i].position;
    }
}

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

void sort_positions(std::vector<std::uint32_t>& rows, const Records& records, RecordKey key,
                    Qt::SortOrder order) {
    switch (key) {
        case RecordKey::catalogue:
            sort_by_number(rows, order, [](std::uint32_t position) { return position; });
            break;
        case RecordKey::size:
            sort_by_number(rows, order,
                           [&](std::uint32_t position) { return records[position].size; });
            break;
        case RecordKey::mtime:
            sort_by_number(rows, order, [&](std::uint32_t position) {
                return time_number(records[position].mtime);
            });
            break;
        case RecordKey::type:
            sort_by_number(rows, order, [&, ranks = type_ranks()](std::uint32_t position) {
                return ranks[static_cast<std::uint8_t>(records[position].type)];
            });
            break;
        case RecordKey::name:
            sort_by_text(rows, order, [&](std::uint32_t position) {
                return display_qstring(records[position].native_name());
            });
            break;
        case RecordKey::path:
            sort_by_text(rows, order, [&](std::uint32_t position) {
                return display_qstring(records[position].path());
            });
            break;
    }
}

void RowOrder::set(RecordKey key, Qt::SortOrder order) {
    if (key != key_ || order != order_) {
        key_ = key;
        order_ = order;
        sorted_records_ = Records();
        sorted_all_.clear();
    }
}

std::vector<std::uint32_t> RowOrder::arrange(const Records& records,
                                             std::vector<std::uint32_t> rows) {
    if (is_catalogue_order()) {
        if (!std::ranges::is_sorted(rows)) {
            std::ranges::sort(rows);
        }
        return rows;
    }
    if (!sorted_records_.same_list(records)) {
        sorted_records_ = Records();
        sorted_all_.clear();
        // A few rows out of many sort faster alone than the whole list would.
        if (rows.size() < records.size() / 8) {
            sort_positions(rows, records, key_, order_);
            return rows;
        }
        sorted_all_.resize(records.size());
        std::iota(sorted_all_.begin(), sorted_all_.end(), 0u);
        sort_positions(sorted_all_, records, key_, order_);
        sorted_records_ = records;
    }
    if (rows.size() == sorted_all_.size()) {
        return sorted_all_;  // every row (positions are distinct)
    }
    std::vector<bool> shown(records.size());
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
