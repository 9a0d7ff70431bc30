/*
 * Builds the empty-folder messages by joining fixed Chinese phrases with counts written by
 * std::to_string and with paths copied unchanged.
 */
#include "analyses/core/empty_folder_texts.h"

namespace vantorel::texts {

std::string empty_folders_found(std::size_t count) {
    return "找到 " + std::to_string(count) + " 个空文件夹";
}

std::string empty_folder_entry(std::string_view path) {
    return "📁 " + std::string(path) + "\n\n";
}

std::string confirm_delete_empty_folders(std::size_t count) {
    return "确定要删除 " + std::to_string(count) + " 个空文件夹吗？\n\n此操作不可撤销！";
}

std::string empty_folders_deleted(std::size_t count) {
    return "成功删除 " + std::to_string(count) + " 个空文件夹";
}

std::string ask_remove_emptied_folders(std::size_t count) {
    return "删除后有 " + std::to_string(count) + " 个文件夹变为空，是否一并删除？";
}

std::string with_empty_folders_deleted(std::string report, std::optional<std::size_t> removed) {
    // With no count the report comes back unchanged; any count, zero included, appends the success
    // line, so removed 3 gives the report, then "\n\n成功删除 3 个空文件夹".
    return removed ? std::move(report) + "\n\n" + empty_folders_deleted(*removed) : report;
}

std::string removed_empty_folder(std::string_view path) {
    return "已删除空文件夹: " + std::string(path);
}

}  // namespace vantorel::texts
