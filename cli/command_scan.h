#pragma once
// The scan every command that reads a folder starts with.

#include <stop_token>

#include "catalogue/core/catalogue.h"

namespace vantorel::cli {

// Scans `folder` into `catalogue` and settles the program's own leftovers
// met there. Standard error tells what became of those, and names the
// folders the scan could not read ("{n} 个文件夹无法读取" and the first few
// paths) and those it did not enter ("{n} 个文件夹属于其他文件系统，未进入").
void scan_for_command(const NativeString& folder, Catalogue& catalogue, std::stop_token stop = {});

}  // namespace vantorel::cli
