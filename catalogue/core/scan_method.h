#pragma once
// How a folder is scanned: walked, or, for the root of a local NTFS drive
// the process may read, from the volume's Master File Table, which gives
// the same rows many times faster. Any failure of the table falls back to
// the walk unless the table alone was asked for; the catalogue's gaps say
// which source was used, and why the table was not.

#include <stop_token>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/folder_scan.h"

namespace vantorel {

enum class ScanMethod {
    automatic,  // the table where it can be read, else the walk
    walk,       // always the walk
    table,      // only the table: when it fails the catalogue stays empty
};

// Why a drive root was walked when only an administrator may read its table.
inline constexpr const char* kNeedsAdministrator = "需要管理员权限";

// Whether to offer "以管理员身份快速扫描" after a scan: the folder was the
// root of a local NTFS drive whose table only an administrator may read.
// Only Windows reads drives' tables unasked, so only there is it offered.
inline bool offers_elevated_scan(const ScanSource& source) {
    return !source.table && source.why_not_table == kNeedsAdministrator;
}

// Empties `catalogue` and scans `root` into it by `method`. Returns the
// number of files found.
std::size_t scan_by_method(const NativeString& root, Catalogue& catalogue, ScanMethod method,
                           const ScanProgress& progress = {}, std::stop_token stop = {});

}  // namespace vantorel
