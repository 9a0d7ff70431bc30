#pragma once
// The scan of a whole NTFS volume from its Master File Table: the same
// rows a walk of the volume's root gives, read in large sequential blocks
// instead of one listing per folder. The volume's own files ($MFT,
// $LogFile, ..., $Extend) come as one folder, "系统元数据", so that the
// catalogue's total matches the space the volume uses.

#include <stop_token>
#include <string>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/folder_scan.h"
#include "platform/ntfs_volume.h"

namespace vantorel {

inline constexpr const char* kMetafilesFolder = "系统元数据";

struct TableScan {
    bool done = false;
    std::string why;  // a product text, when not done
    std::size_t files = 0;
};

// Empties `catalogue` and fills it from the table of the NTFS volume
// `volume`, its rows under `root` (as typed). When it fails the catalogue
// is left empty, and `why` says what went wrong.
TableScan scan_volume_table(const NativeString& root, const TableVolume& volume,
                            Catalogue& catalogue, const ScanProgress& progress = {},
                            std::stop_token stop = {});

}  // namespace vantorel
