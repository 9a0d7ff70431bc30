#pragma once
// The product's texts about the large-file list, shared by the app and the
// command line.

#include <cstdint>
#include <string>

namespace vantorel::texts {

inline constexpr const char* kLargeFilesNeedScan = "请先扫描文件！";
inline constexpr const char* kInvalidThreshold = "请输入有效的数字！";
inline constexpr const char* kNoLargeFiles = "未找到大文件";
inline constexpr const char* kDefaultThreshold = "100";

// "找到 {count} 个大于 {threshold}MB 的文件，总大小: {size text}"
std::string large_files_found(std::size_t count, double threshold_mib, std::uint64_t total_bytes);

}  // namespace vantorel::texts
