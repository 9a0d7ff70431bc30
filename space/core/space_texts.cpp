#include "space/core/space_texts.h"

#include "catalogue/core/size_text.h"

namespace vantorel::texts {

std::string other_items(std::size_t count) {
    return "其他 " + std::to_string(count) + " 项";
}

double share_percent(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole) * 100;
}

std::string share_of(std::uint64_t part, std::uint64_t whole) {
    return one_decimal(share_percent(part, whole)) + "%";
}

std::string file_count(std::uint64_t count) {
    return std::to_string(count) + " 个文件";
}

std::string treemap_tip(std::string_view path, std::uint64_t bytes) {
    return std::string(path) + "\n" + format_size(static_cast<double>(bytes));
}

}  // namespace vantorel::texts
