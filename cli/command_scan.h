#pragma once
// The scan every command that reads a folder starts with.

#include <stop_token>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/scan_method.h"

namespace vantorel::cli {

// Scans `folder` into `catalogue` and settles the program's own leftovers
// met there. Standard error tells what became of those, and names the
// folders the scan could not read ("{n} 个文件夹无法读取" and the first few
// paths) and those it did not enter ("{n} 个文件夹属于其他文件系统，未进入"),
// and how the scan was made ("快速扫描 (MFT)", "未用快速扫描：{reason}").
// False when `method` asked for the table alone and it could not be read
// ("快速扫描失败：{reason}").
bool scan_for_command(const NativeString& folder, Catalogue& catalogue, std::stop_token stop = {},
                      ScanMethod method = ScanMethod::automatic);

}  // namespace vantorel::cli
