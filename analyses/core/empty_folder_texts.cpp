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

}  // namespace vantorel::texts
