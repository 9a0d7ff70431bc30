/*
 * Builds the space view's Chinese texts by joining fixed phrases with counts, sizes from
 * format_size and percentages from one_decimal.
 */
#include "space/core/space_texts.h"

#include "catalogue/core/size_text.h"

namespace vantorel::texts {
namespace {

// "{count} 个文件"
std::string file_count(std::uint64_t count) {
    return std::to_string(count) + " 个文件";
}

}  // namespace

std::string other_items(std::size_t count) {
    return "其他 " + std::to_string(count) + " 项";
}

std::string other_items_of_type(std::size_t count, std::string_view type) {
    // Reuses other_items, so the type follows the count inside full-width parentheses.
    return other_items(count) + "（" + std::string(type) + "）";
}

double share_percent(std::uint64_t part, std::uint64_t whole) {
    // A zero whole gives 0 instead of dividing by zero; 1 of 4 gives 25.0.
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole) * 100;
}

std::string share_of(std::uint64_t part, std::uint64_t whole) {
    // Follows share_percent's rule, so a whole of 0 gives one_decimal of 0 followed by the percent
    // sign.
    return one_decimal(share_percent(part, whole)) + "%";
}

std::string counted_at_other_name(std::string_view path) {
    return "与 " + std::string(path) + " 是同一个文件（硬链接），空间计在那里";
}

std::string folder_summary(std::uint64_t allocated, std::uint64_t bytes, std::uint64_t files) {
    // The file count goes through file_count, so it always ends the summary with its own unit.
    return "占用空间 " + format_size(allocated) + " · 大小 " + format_size(bytes) + " · " +
           file_count(files);
}

std::string confirm_folder_delete(std::string_view name, std::uint64_t files, std::uint64_t bytes) {
    return "确定要删除文件夹吗？\n\n" + std::string(name) + "\n\n其中 " + std::to_string(files) +
           " 个文件（" + format_size(bytes) + "）将被永久删除。\n\n此操作不可撤销！";
}

std::string confirm_rows_delete(std::size_t rows, std::uint64_t files, std::uint64_t bytes) {
    return "确定要删除选中的 " + std::to_string(rows) + " 项吗？\n\n共 " + std::to_string(files) +
           " 个文件（" + format_size(bytes) + "）将被永久删除。\n\n此操作不可撤销！";
}

std::string tree_deleted(std::size_t files, std::size_t folders, std::uint64_t bytes, bool stopped,
                         std::size_t files_failed, std::string_view error,
                         std::size_t folders_kept) {
    // The stopped prefix goes in front of the summary line, which is always present.
    std::string text = stopped ? "已停止：" : "";
    text += "已删除 " + std::to_string(files) + " 个文件、" + std::to_string(folders) +
            " 个文件夹，释放 " + format_size(bytes);
    // Each extra line is added only when its count is above zero, so a run with no failures and no
    // kept folders gives a single line.
    if (files_failed > 0) {
        text += "\n" + std::to_string(files_failed) + " 个文件删除失败：" + std::string(error);
    }
    if (folders_kept > 0) {
        text += "\n" + std::to_string(folders_kept) + " 个文件夹未删除：其中还有扫描时未列出的内容";
    }
    return text;
}

std::string treemap_tip(std::string_view path, std::uint64_t bytes) {
    return std::string(path) + "\n" + format_size(bytes);
}

}  // namespace vantorel::texts
