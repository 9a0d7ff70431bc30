#pragma once
// The product's texts about where the space goes, shared by the app's
// "📂 空间分布" tab and `vantorel-cli tree`.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel::texts {

inline constexpr const char* kUpOneLevel = "⬆ 上一级";
inline constexpr const char* kSpaceWaiting = "扫描完成后在这里显示各文件夹和文件占用的空间";
inline constexpr const char* kEmptyFolder = "此文件夹是空的";
inline constexpr const char* kNothingTaken = "此文件夹中的文件不占用磁盘空间";
inline constexpr const char* kNoFilesOfType = "此文件夹中没有这一类文件";
inline constexpr const char* kByAllocated = "按占用空间";
inline constexpr const char* kBySize = "按大小";
inline constexpr const char* kShareOfAllocated = "占所在文件夹占用空间的比例";
inline constexpr const char* kShareOfSize = "占所在文件夹文件大小的比例";
inline constexpr const char* kLinkHoldsNoBytes = "链接：不占用目标文件的空间";
inline constexpr const char* kLegendTip =
    "点击一类：在图中突出显示，树中只列出这一类文件；再点一次恢复";

// The tooltip of a file counted at another of its names (a hard link):
// "与 {path} 是同一个文件（硬链接），空间计在那里".
std::string counted_at_other_name(std::string_view path);
// The space tab's summary of the folder shown: "占用空间 {allocated} · 大小
// {bytes} · {count} 个文件".
std::string folder_summary(std::uint64_t allocated, std::uint64_t bytes, std::uint64_t files);

// "其他 {count} 项": the items summed into one because each is too small to
// show (the treemap) or beyond the number listed (the command line).
std::string other_items(std::size_t count);
// "其他 {count} 项（{type}）": such items of one type, summed (the treemap).
std::string other_items_of_type(std::size_t count, std::string_view type);

// `part` as a percentage of `whole`: 0 when `whole` is 0.
double share_percent(std::uint64_t part, std::uint64_t whole);
// "{share of `whole` with one decimal}%"
std::string share_of(std::uint64_t part, std::uint64_t whole);

inline constexpr const char* kDeleteFolderTitle = "删除文件夹";
inline constexpr const char* kDeleting = "正在删除...";
inline constexpr const char* kStopDeleting = "停止";

// "确定要删除文件夹吗？\n\n{name}\n\n其中 {files} 个文件（{size}）将被永久删除。
// \n\n此操作不可撤销！"
std::string confirm_folder_delete(std::string_view name, std::uint64_t files, std::uint64_t bytes);
// "确定要删除选中的 {rows} 项吗？\n\n共 {files} 个文件（{size}）将被永久删除。
// \n\n此操作不可撤销！"
std::string confirm_rows_delete(std::size_t rows, std::uint64_t files, std::uint64_t bytes);
// "已删除 {files} 个文件、{folders} 个文件夹，释放 {size}" ("已停止：" before it
// when stopped), then a line for the files that could not be deleted,
// "{n} 个文件删除失败：{error}", and one for the folders kept,
// "{n} 个文件夹未删除：其中还有扫描时未列出的内容".
std::string tree_deleted(std::size_t files, std::size_t folders, std::uint64_t bytes, bool stopped,
                         std::size_t files_failed, std::string_view error,
                         std::size_t folders_kept);

// What a treemap rectangle says when pointed at: "{path}\n{size text}".
std::string treemap_tip(std::string_view path, std::uint64_t bytes);

}  // namespace vantorel::texts
