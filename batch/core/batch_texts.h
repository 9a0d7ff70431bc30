#pragma once
// The product's texts about batch rename, copy and delete.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel::texts {

inline constexpr const char* kNothingToRename = "请先选择要重命名的文件！";
inline constexpr const char* kNothingToCopy = "请先选择要复制的文件！";
inline constexpr const char* kNothingToDelete = "请先选择要删除的文件！";
inline constexpr const char* kChooseCopyFolder = "选择目标文件夹";
// A rule that gives every file its own name back.
inline constexpr const char* kNoNameChanges = "没有需要重命名的文件";

// "确定要删除 {n} 个文件吗？\n\n此操作不可撤销！"
std::string confirm_batch_delete(std::size_t count);

std::string rename_failed(std::string_view error);  // "重命名失败: {error}"
std::string copy_failed(std::string_view error);    // "复制失败: {error}"
std::string delete_failed(std::string_view error);  // "删除失败: {error}"

std::string renamed_files(std::size_t count);  // "成功重命名 {n} 个文件"
// "成功复制 {n} 个文件到 {folder}"
std::string copied_files(std::size_t count, std::string_view folder);
std::string deleted_files(std::size_t count);  // "成功删除 {n} 个文件"
// A batch stopped on request: "已取消：已完成 {done} 个，未处理 {left} 个"
std::string batch_cancelled(std::size_t done, std::size_t left);

// The progress window of each batch: its title and its first line.
struct BatchWindowTexts {
    const char* title;
    const char* starting;
};
inline constexpr BatchWindowTexts kRenameWindow{"重命名文件", "正在重命名..."};
inline constexpr BatchWindowTexts kCopyWindow{"复制文件", "正在复制..."};
inline constexpr BatchWindowTexts kDeleteWindow{"删除文件", "正在删除..."};
inline constexpr const char* kCancelBatch = "取消";

// The progress line: "{done}/{total}", and for batches that move bytes
// " · {size done} / {size of all}".
std::string batch_progress(std::size_t done, std::size_t total);
std::string batch_progress(std::size_t done, std::size_t total, std::uint64_t bytes_done,
                           std::uint64_t bytes_total);

}  // namespace vantorel::texts
