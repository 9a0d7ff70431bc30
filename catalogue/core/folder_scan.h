#pragma once
// The folder scan: walks a tree and fills the catalogue with one record per
// file, in walk order.

#include <cstddef>
#include <functional>
#include <stop_token>

#include "catalogue/core/catalogue.h"

namespace vantorel {

inline constexpr std::size_t kScanProgressEvery = 100;

// Called with the file count each time it reaches a multiple of 100.
using ScanProgress = std::function<void(std::size_t files_found)>;

struct ScanOptions {
    unsigned threads = 0;  // folders listed at once; 0: two more than the cores
};

// Empties `catalogue`, then walks `root` top-down (a folder's files before
// its subfolders, listing order) and hands the catalogue every file found,
// in that order, once the walk is over (or stopped). Folders are listed on
// several threads, so the walk does not wait on the disk for one folder at a
// time; the order is the same as a walk on one thread would give. The walk
// stays on `root`'s file system: a folder where another one is mounted is
// catalogued as a folder and not entered. Files whose status cannot be read,
// folders that cannot be listed and the program's own hidden files are left
// out; the catalogue's gaps say which. Returns the number of files found.
std::size_t scan_folder(const NativeString& root, Catalogue& catalogue,
                        const ScanProgress& progress = {}, std::stop_token stop = {},
                        const ScanOptions& options = {});

}  // namespace vantorel
