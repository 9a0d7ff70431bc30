#pragma once
// The product's texts about scans, shared by the app and the command line.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/own_files.h"

namespace vantorel::texts {

inline constexpr const char* kInvalidFolder = "请选择有效的目录！";
inline constexpr const char* kScanRunning = "正在扫描中，请稍候...";
inline constexpr const char* kScanStarted = "正在扫描文件...";

// "正在扫描... 已找到 {count} 个文件"
std::string scan_progress(std::size_t count);
// "{count} 个文件 | {size text}" (header and command-line summary)
std::string catalogue_summary(std::size_t count, std::uint64_t total_bytes);
// "扫描完成 | {count} 个文件 | {size text}", followed by
// " · {n} 个文件夹无法读取" when the scan could not read folders and
// " · {n} 个文件夹属于其他文件系统，未进入" when it met mount points, and the
// scan source's note.
std::string scan_complete(std::size_t count, std::uint64_t total_bytes, const ScanGaps& gaps = {});
inline constexpr const char* kTableScan = "快速扫描 (MFT)";
inline constexpr const char* kElevatedScan = "以管理员身份快速扫描";
// "未用快速扫描：{reason}"
std::string walked_instead(const std::string& reason);
// "快速扫描失败：{reason}"
std::string table_scan_failed(const std::string& reason);
// "{n} 条文件记录无法读取"
std::string damaged_records(std::uint64_t count);
// How the scan was made, for the status line: " · 快速扫描 (MFT)" (with
// " · {n} 条文件记录无法读取" when some were), " · 未用快速扫描：{reason}"
// when a drive root was walked instead; empty for a plain walk.
std::string scan_source_note(const ScanSource& source);

// "{n} 个文件夹无法读取"
std::string unreadable_folders(std::size_t count);
// "{n} 个文件夹属于其他文件系统，未进入"
std::string other_file_system_folders(std::size_t count);
// The folders of `noted`, for a command's standard error: "{heading}：" and
// the first few paths, "  ..." when there were more.
std::vector<std::string> noted_path_lines(const std::string& heading, const NotedPaths& noted);
inline constexpr const char* kSetAsideNameCut = "原文件名可能不完整，未改回";

// What became of the program's own leftovers, a line each:
// "已改回原名: {to}（曾为 {from}）", "已删除中断留下的临时文件: {path}",
// "中断留下的文件保留为: {path}: {reason}".
std::vector<std::string> own_files_lines(const OwnFilesSettled& settled);
// The same in short for the status line: " · 已改回 {n} 个文件的原名",
// " · 已删除 {n} 个中断留下的临时文件", " · {n} 个中断留下的文件未处理", as
// they apply; empty when nothing was met.
std::string own_files_summary(const OwnFilesSettled& settled);

// "扫描失败：{error}"
std::string scan_failed(const std::string& error);

}  // namespace vantorel::texts
