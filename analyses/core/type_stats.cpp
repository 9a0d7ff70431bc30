/*
 * Turns a catalogue into per-type totals and then into a list of styled text runs: type_totals
 * groups and orders the types, stats_document sums all bytes to give each category a percentage
 * share, and append_category writes each category's header, count, size, share and bar.
 */
#include "analyses/core/type_stats.h"

#include <algorithm>

#include "catalogue/core/size_text.h"

namespace vantorel {
namespace {

constexpr int kBarWidth = 30;

std::string line(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

void append_category(std::vector<StyledText>& doc, const TypeTotal& total, double share) {
    // Only the header run carries the category, so only the header can link to that type's files.
    doc.push_back({line({"\n", type_icon(total.type), " ", type_name(total.type), "\n"}),
                   TextStyle::header, total.type});
    doc.push_back({line({"  数量: ", std::to_string(total.count), " 个\n"}), TextStyle::value});
    doc.push_back(
        {line({"  大小: ", format_size(static_cast<double>(total.size)), "\n"}), TextStyle::value});
    doc.push_back({line({"  占比: ", one_decimal(share), "%\n"}), TextStyle::value});
    doc.push_back({line({"  ", share_bar(share), "\n"}), TextStyle::none});
}

}  // namespace

std::vector<TypeTotal> type_totals(const Records& records) {
    std::vector<TypeTotal> totals;  // in order of first appearance
    for (const FileRecord& record : records) {
        // Linear search: each record scans the totals built so far.
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&](const TypeTotal& t) { return t.type == record->type; });
        if (it == totals.end()) {
            totals.push_back({record->type, 0, 0});
            it = totals.end() - 1;
        }
        ++it->count;
        it->size += record->size;
    }
    std::stable_sort(totals.begin(), totals.end(),
                     [](const TypeTotal& a, const TypeTotal& b) { return a.size > b.size; });
    return totals;
}

std::string share_bar(double share) {
    // The product is truncated toward zero and then clamped: a share of 55.5 gives 30 × 55.5 / 100
    // = 16.65, so 16 full cells and 14 empty ones, while shares below 0 or above 100 give 0 or 30
    // full cells.
    const int filled = std::clamp(static_cast<int>(kBarWidth * share / 100), 0, kBarWidth);
    std::string bar;
    for (int i = 0; i < kBarWidth; ++i) {
        bar += i < filled ? "█" : "░";
    }
    return bar;
}

std::vector<StyledText> stats_document(const Records& records) {
    if (records.empty()) {
        return {{"暂无数据", TextStyle::none}};
    }
    const std::vector<TypeTotal> totals = type_totals(records);
    std::uint64_t all_bytes = 0;
    for (const TypeTotal& total : totals) {
        all_bytes += total.size;
    }
    std::vector<StyledText> doc{{"📊 文件类型统计\n\n", TextStyle::title}};
    for (const TypeTotal& total : totals) {
        // When every file has size zero, each category gets a 0% share instead of a division by
        // zero.
        const double share =
            all_bytes == 0 ? 0.0
                           : static_cast<double>(total.size) / static_cast<double>(all_bytes) * 100;
        append_category(doc, total, share);
    }
    return doc;
}

}  // namespace vantorel
