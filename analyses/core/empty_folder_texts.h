#pragma once
// The product's texts about empty folders, shared by the app and the command
// line.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel::texts {

inline constexpr const char* kEmptyFoldersNeedFolder = "请先扫描文件！";
inline constexpr const char* kEmptyFolderSearchStarted = "正在查找空文件夹...";
inline constexpr const char* kNoEmptyFolders = "未找到空文件夹";
inline constexpr const char* kNoEmptyFoldersToDelete = "没有空文件夹可删除！";

// "找到 {count} 个空文件夹"
std::string empty_folders_found(std::size_t count);
// "📁 {path}" and two line breaks: one folder in the list of tab 3.
std::string empty_folder_entry(std::string_view path);
// "确定要删除 {count} 个空文件夹吗？\n\n此操作不可撤销！"
std::string confirm_delete_empty_folders(std::size_t count);
// "成功删除 {count} 个空文件夹"
std::string empty_folders_deleted(std::size_t count);

// After a delete of duplicates: "删除后有 {count} 个文件夹变为空，是否一并删除？"
std::string ask_remove_emptied_folders(std::size_t count);
// The box that reports a delete, `report`, and when the folders it emptied
// were removed, "成功删除 {removed} 个空文件夹" after a blank line.
std::string with_empty_folders_deleted(std::string report, std::optional<std::size_t> removed);
// The command line, for each folder it removed: "已删除空文件夹: {path}"
std::string removed_empty_folder(std::string_view path);

}  // namespace vantorel::texts
