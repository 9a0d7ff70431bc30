/*
 * Fills the catalogue for `root` by reading an NTFS volume's Master File Table directly.
 * scan_volume_table opens the device, locates the table and streams each record into a
 * TableAssembly, which is then finished with a DriveSystem; the volume's own files go under a
 * folder of their own. A failure before or during streaming returns with `why` set and `done`
 * unset, while a stop still assigns a catalogue holding only the top folder.
 */
#include "catalogue/core/table_scan.h"

#include "catalogue/core/file_table.h"
#include "catalogue/core/scan_method.h"
#include "catalogue/core/table_assembly.h"
#include "platform/block_source.h"
#include "platform/entry_status.h"
#include "platform/ntfs_mft.h"
#include "platform/ntfs_volume.h"

namespace vantorel {
namespace {

// What the system answers for a volume that is one of its drives: the
// program's own files are settled afterwards, where they can be reached,
// and links only the system can follow are followed as the walk does. For
// an image neither can be reached.
class DriveSystem final : public VolumeSystem {
public:
    DriveSystem(bool system_drive, ScanGaps& gaps) : system_drive_(system_drive), gaps_(gaps) {}

    void own_file(const NativeString& path) override {
        if (system_drive_) {
            gaps_.own_files.push_back(path);
        }
    }
    std::optional<LinkedFile> follow(const NativeString& path) override {
        const std::optional<EntryStatus> target =
            system_drive_ ? status_following(path) : std::nullopt;
        // A failed status, an image or a folder target all give no linked file.
        if (!target || target->kind == OwnKind::folder) {
            return std::nullopt;
        }
        return LinkedFile{target->size, target->mtime};
    }

private:
    bool system_drive_;
    ScanGaps& gaps_;
};

void add_metafiles(const std::vector<Metafile>& metafiles, std::uint32_t root,
                   FileTableBuilder& table) {
    // With no metafiles no folder is made, so the top folder gets no empty metafiles folder.
    if (metafiles.empty()) {
        return;
    }
    const std::uint32_t folder = table.add_folder(root, native_from_utf8(kMetafilesFolder));
    for (const Metafile& file : metafiles) {
        // A metafile's size is the bytes of clusters it takes.
        table.add_file(folder, file.name, file.allocated, file.modified, false, {file.allocated});
    }
}

}  // namespace

TableScan scan_volume_table(const NativeString& root, const TableVolume& table_volume,
                            Catalogue& catalogue, const ScanProgress& progress,
                            std::stop_token stop) {
    // Cleared first, so every early return leaves no old entries for this root.
    catalogue.clear(root);
    TableScan scan;
    OpenedVolume volume = open_volume(table_volume.device);
    if (!volume.source) {
        scan.why = volume.denied ? kNeedsAdministrator : "无法打开卷：" + volume.error;
        return scan;
    }
    const std::optional<ntfs::TableLayout> layout = ntfs::locate_table(*volume.source, scan.why);
    if (!layout) {
        return scan;
    }
    FileTableBuilder table;
    const std::uint32_t top = table.add_top_folder(root);
    // Only an image resolves absolute links from the volume's root; a drive leaves them to the
    // system.
    TableAssembly assembly(layout->record_count, !table_volume.system_drive, table, top);
    std::uint64_t in_use = 0;
    const auto visit = [&](std::uint64_t number, const ntfs::ParsedRecord& record) {
        assembly.add(number, record);
        ++in_use;
    };
    const auto report = [&](std::uint64_t) {
        if (progress && in_use >= kScanProgressEvery) {
            // Rounded down to a multiple of the step: with a step of 10000, 23456 records report
            // 20000, and nothing is reported before the first full step.
            progress(in_use / kScanProgressEvery * kScanProgressEvery);
        }
    };
    const std::optional<ntfs::StreamedTable> streamed =
        ntfs::stream_table(*volume.source, *layout, visit, scan.why, report, stop);
    if (!streamed) {
        return scan;
    }
    ScanGaps gaps;
    gaps.source.table = true;
    gaps.source.damaged_records = streamed->damaged;
    if (!streamed->stopped) {
        DriveSystem system(table_volume.system_drive, gaps);
        assembly.finish(system);
        add_metafiles(assembly.metafiles(), top, table);
        scan.files = table.size();
    } else {
        // The assembly is partial after a stop, so the table is rebuilt with only the top folder
        // and `files` is not set.
        table = {};
        table.add_top_folder(root);
    }
    catalogue.assign(table.finish(), std::move(gaps));
    // Set for a stopped scan too, since a catalogue was assigned.
    scan.done = true;
    return scan;
}

}  // namespace vantorel
