/*
 * Chooses how `root` is scanned. A volume device is opened when the table is asked for, or in
 * automatic mode when the root is an NTFS drive, and a completed table scan returns at once. A
 * failed or unavailable table either leaves the catalogue empty with its reason, in table-only
 * mode, or falls back to the walk. The reason is then added to the walked catalogue's gaps.
 */
#include "catalogue/core/scan_method.h"

#include "catalogue/core/table_scan.h"
#include "platform/ntfs_volume.h"

namespace vantorel {

std::size_t scan_by_method(const NativeString& root, Catalogue& catalogue, ScanMethod method,
                           const ScanProgress& progress, std::stop_token stop) {
    std::optional<TableVolume> device;
    std::string why;
    if (method == ScanMethod::table) {
        // Only the table-only mode asks for a reason when no device can be opened; in automatic
        // mode an ineligible root leaves `why` empty.
        device = table_device(root, why);
    } else if (method == ScanMethod::automatic) {
        device = ntfs_drive_device(root);
    }
    if (device) {
        const TableScan table = scan_volume_table(root, *device, catalogue, progress, stop);
        if (table.done) {
            return table.files;
        }
        why = table.why;
    }
    if (method == ScanMethod::table) {
        // In table-only mode the catalogue is emptied for root and left without a table; its gaps
        // carry only the reason.
        catalogue.clear(root);
        ScanGaps gaps;
        gaps.source.why_not_table = why;
        catalogue.assign(nullptr, std::move(gaps));
        return 0;
    }
    const std::size_t files = scan_folder(root, catalogue, progress, stop);
    if (!why.empty()) {
        // The walk's gaps are copied and reassigned together with the same table, so only the
        // reason is added.
        ScanGaps gaps = catalogue.gaps();
        gaps.source.why_not_table = why;
        catalogue.assign(catalogue.snapshot().table(), std::move(gaps));
    }
    return files;
}

}  // namespace vantorel
