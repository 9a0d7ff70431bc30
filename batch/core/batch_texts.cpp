#include "batch/core/batch_texts.h"

#include "catalogue/core/size_text.h"

namespace vantorel::texts {
namespace {

std::string files(const char* done, std::size_t count) {
    return std::string(done) + " " + std::to_string(count) + " 个文件";
}

}  // namespace

std::string confirm_batch_delete(std::size_t count) {
    return "确定要删除 " + std::to_string(count) + " 个文件吗？\n\n此操作不可撤销！";
}

std::string rename_failed(std::string_view error) {
    return "重命名失败: " + std::string(error);
}

std::string copy_failed(std::string_view error) {
    return "复制失败: " + std::string(error);
}

std::string delete_failed(std::string_view error) {
    return "删除失败: " + std::string(error);
}

std::string renamed_files(std::size_t count) {
    return files("成功重命名", count);
}

std::string copied_files(std::size_t count, std::string_view folder) {
    return files("成功复制", count) + "到 " + std::string(folder);
}

std::string deleted_files(std::size_t count) {
    return files("成功删除", count);
}

std::string batch_cancelled(std::size_t done, std::size_t left) {
    return "已取消：已完成 " + std::to_string(done) + " 个，未处理 " + std::to_string(left) + " 个";
}

std::string batch_progress(std::size_t done, std::size_t total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

std::string batch_progress(std::size_t done, std::size_t total, std::uint64_t bytes_done,
                           std::uint64_t bytes_total) {
    return batch_progress(done, total) + " · " + format_size(bytes_done) + " / " +
           format_size(bytes_total);
}

}  // namespace vantorel::texts
