#pragma once
// Per-type statistics of the catalogue and the styled text that shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

struct TypeTotal {
    FileType type{};
    std::size_t count = 0;
    std::uint64_t size = 0;
};

// Count and size per category, largest size first; equal sizes keep the
// order in which the categories first appear in `records`.
std::vector<TypeTotal> type_totals(const Records& records);

// The 30-character bar for `share` percent: floor(30 × share ÷ 100) "█",
// then "░" up to 30.
std::string share_bar(double share);

enum class TextStyle { none, title, header, value };

struct StyledText {
    std::string text;
    TextStyle style = TextStyle::none;
    std::optional<FileType> category = std::nullopt;  // a heading's: what its link lists
    friend bool operator==(const StyledText&, const StyledText&) = default;
};

// The statistics text: "暂无数据" for an empty catalogue, otherwise the
// title and one block per category, in display order.
std::vector<StyledText> stats_document(const Records& records);

}  // namespace vantorel
