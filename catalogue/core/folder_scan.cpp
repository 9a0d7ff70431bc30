#include "catalogue/core/folder_scan.h"

#include "platform/folder_walk.h"

namespace vantorel {

std::size_t scan_folder(const NativeString& root, Catalogue& catalogue,
                        const ScanProgress& progress, std::stop_token stop) {
    catalogue.clear(root);
    std::size_t count = 0;
    LocalTimeFormatter times;
    walk_files(
        root,
        [&](const NativeString& folder, NativeView name, const FileStatus& status) {
            catalogue.append(std::make_shared<const FileRecord>(
                make_file_record(folder, name, status.size, times.format(status.mtime))));
            ++count;
            if (count % kScanProgressEvery == 0 && progress) {
                progress(count);
            }
        },
        stop);
    return count;
}

}  // namespace vantorel
