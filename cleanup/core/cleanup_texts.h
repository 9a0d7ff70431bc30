#pragma once
// The drive cleanup's texts, shared by the app and the command line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/drive_analysis.h"

namespace vantorel::texts {

// "低风险", "中风险", "高风险".
std::string_view risk_tag(CleanupRisk risk);

inline constexpr std::string_view kNothingTicked = "请至少选择一项要清理的内容！";
inline constexpr std::string_view kCleaningStatus = "正在清理...";
inline constexpr std::string_view kCleanupWindowTitle = "C盘清理";
inline constexpr std::string_view kStopCleanup = "停止";
inline constexpr std::string_view kCategoriesUnit = " 项";  // "{done}/{total} 项"
inline constexpr std::string_view kAnalyzingStatus = "正在分析C盘占用情况...";
inline constexpr std::string_view kAnalysisDoneStatus = "C盘分析完成";
// When none of the folders exists (on any system but Windows).
inline constexpr std::string_view kNoCleanupLocations =
    "所选项目的文件夹在此系统上都不存在，没有可清理的内容";
inline constexpr std::string_view kNoMainFolders =
    "这些主要文件夹在此系统上都不存在，无法分析占用情况";

// "确定要清理以下项目吗？\n\n• {name}\n• {name}\n\n⚠️ 此操作不可撤销！"
std::string confirm_cleanup(const std::vector<std::string>& names);

std::string freed_space(std::uint64_t bytes);  // "释放空间: {size}"
std::string cleaned_files(std::size_t count);  // "清理文件: {n} 个"
// "⚠️ {count} 个文件清理失败（可能被占用）"; when `denied` of them failed for
// lack of rights (system folders need an administrator), or `refused` were
// refused by the guards, it says so: "（需要管理员权限）" or "（为安全起见未清理）"
// when all did, and for a mix each cause with its count, the last as the
// rest: "（{denied} 个需要管理员权限，其余可能被占用）",
// "（{refused} 个为安全起见未清理，其余需要管理员权限）".
std::string cleanup_failures(std::size_t count, std::size_t denied = 0, std::size_t refused = 0);
// "已保留 {n} 个套接字、管道或设备文件（供运行中的程序使用）"
std::string special_files_left(std::size_t count);
std::string cleanup_done_status(std::uint64_t bytes);  // "清理完成 | 释放空间: {size}"

// "总容量: {total} | 已用: {used} ({pct}%) | 可用: {free}"
std::string drive_line(const VolumeSpace& space);
std::string folder_label(std::string_view name);      // "📁 {name}"
std::string share_text(double share);                 // "{share with one decimal}%"
std::string analysis_failed(std::string_view error);  // "分析失败：{error}"

}  // namespace vantorel::texts
