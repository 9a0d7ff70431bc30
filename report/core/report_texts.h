#pragma once
// The product's texts about report export.

#include <string>
#include <string_view>

namespace vantorel::texts {

inline constexpr const char* kNothingToExport = "没有可导出的数据！";
// The save dialog's file types, in Qt's filter form; the first is the default.
inline constexpr const char* kReportFileTypes =
    "CSV 文件 (*.csv);;JSON 文件 (*.json);;所有文件 (*.*)";
inline constexpr const char* kReportSuffix = "csv";

std::string report_exported(std::string_view file);  // "报告已导出到: {file}"
std::string export_failed(std::string_view error);   // "导出失败: {error}"

}  // namespace vantorel::texts
