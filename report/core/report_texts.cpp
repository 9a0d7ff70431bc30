/*
 * Builds the two export messages by appending the file name or the error text to a fixed prefix.
 */
#include "report/core/report_texts.h"

namespace vantorel::texts {

std::string report_exported(std::string_view file) {
    return "报告已导出到: " + std::string(file);
}

std::string export_failed(std::string_view error) {
    return "导出失败: " + std::string(error);
}

}  // namespace vantorel::texts
