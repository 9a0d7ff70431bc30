#pragma once
// The product's texts about scans, shared by the app and the command line.

#include <cstdint>
#include <string>

namespace vantorel::texts {

inline constexpr const char* kInvalidFolder = "请选择有效的目录！";
inline constexpr const char* kScanRunning = "正在扫描中，请稍候...";
inline constexpr const char* kScanStarted = "正在扫描文件...";

// "正在扫描... 已找到 {count} 个文件"
std::string scan_progress(std::size_t count);
// "{count} 个文件 | {size text}" (header and command-line summary)
std::string catalogue_summary(std::size_t count, std::uint64_t total_bytes);
// "扫描完成 | {count} 个文件 | {size text}", followed by
// " · {n} 个文件夹无法读取" when the scan could not list `unreadable` folders.
std::string scan_complete(std::size_t count, std::uint64_t total_bytes, std::size_t unreadable = 0);
// "{n} 个文件夹无法读取"
std::string unreadable_folders(std::size_t count);
// "扫描失败：{error}"
std::string scan_failed(const std::string& error);

}  // namespace vantorel::texts
