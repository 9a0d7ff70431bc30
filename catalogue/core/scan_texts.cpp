#include "catalogue/core/scan_texts.h"

#include "catalogue/core/size_text.h"

namespace vantorel::texts {

std::string scan_progress(std::size_t count) {
    return "正在扫描... 已找到 " + std::to_string(count) + " 个文件";
}

std::string catalogue_summary(std::size_t count, std::uint64_t total_bytes) {
    return std::to_string(count) + " 个文件 | " + format_size(static_cast<double>(total_bytes));
}

std::string scan_complete(std::size_t count, std::uint64_t total_bytes, std::size_t unreadable) {
    std::string text = "扫描完成 | " + catalogue_summary(count, total_bytes);
    if (unreadable > 0) {
        text += " · " + unreadable_folders(unreadable);
    }
    return text;
}

std::string unreadable_folders(std::size_t count) {
    return std::to_string(count) + " 个文件夹无法读取";
}

std::string scan_failed(const std::string& error) {
    return "扫描失败：" + error;
}

}  // namespace vantorel::texts
