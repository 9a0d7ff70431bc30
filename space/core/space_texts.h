#pragma once
// The product's texts about where the space goes, shared by the app's
// "📂 空间分布" tab and `vantorel-cli tree`.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel::texts {

inline constexpr const char* kUpOneLevel = "⬆ 上一级";
inline constexpr const char* kSpaceWaiting = "扫描完成后在这里显示各文件夹和文件占用的空间";

// "其他 {count} 项": the items summed into one because each is too small to
// show (the treemap) or beyond the number listed (the command line).
std::string other_items(std::size_t count);

// `part` as a percentage of `whole`: 0 when `whole` is 0.
double share_percent(std::uint64_t part, std::uint64_t whole);
// "{share of `whole` with one decimal}%"
std::string share_of(std::uint64_t part, std::uint64_t whole);

// "{count} 个文件"
std::string file_count(std::uint64_t count);

// What a treemap rectangle says when pointed at: "{path}\n{size text}".
std::string treemap_tip(std::string_view path, std::uint64_t bytes);

}  // namespace vantorel::texts
