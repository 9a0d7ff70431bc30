#pragma once
// The scan every command that reads a folder starts with.

#include "catalogue/core/catalogue.h"

namespace vantorel::cli {

// Scans `folder` into `catalogue`; the folders the scan could not list are
// named on standard error ("{n} 个文件夹无法读取" and the first few paths).
void scan_for_command(const NativeString& folder, Catalogue& catalogue);

}  // namespace vantorel::cli
