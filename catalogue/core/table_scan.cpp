#include "catalogue/core/table_scan.h"

#include <unordered_map>

#include "catalogue/core/file_table.h"
#include "catalogue/core/scan_method.h"
#include "platform/block_source.h"
#include "platform/entry_status.h"
#include "platform/hidden_names.h"
#include "platform/ntfs_mft.h"
#include "platform/ntfs_tree.h"
#include "platform/ntfs_volume.h"

namespace vantorel {
namespace {

// Hands the tree's rows to the catalogue's table. Keeps each folder's path
// parts, for the few rows that need a path: the program's own files, and
// links that only the system can follow.
class CatalogueRows final : public ntfs::RowSink {
public:
    CatalogueRows(const NativeString& root, bool system_drive, FileTableBuilder& table,
                  ScanGaps& gaps)
        : table_(table), gaps_(gaps), system_drive_(system_drive) {
        parents_.push_back(FileTable::kTop);
        names_.push_back(root);
        root_ = table_.add_top_folder(root);
    }

    std::uint32_t root() const { return root_; }

    std::uint32_t folder(std::uint32_t parent, NativeView name) override {
        parents_.push_back(parent);
        names_.emplace_back(name);
        return table_.add_folder(parent, name);
    }

    void file(std::uint32_t folder, NativeView name, const ntfs::FileFacts& facts) override {
        if (own_name_of(name).kind != OwnName::Kind::none) {
            // Settled afterwards where they can be reached: on a drive, not
            // inside an image.
            if (system_drive_) {
                gaps_.own_files.push_back(join_path(path_of(folder), name));
            }
            return;
        }
        std::uint64_t size = facts.size;
        std::int64_t modified = ntfs::unix_seconds_of_ticks(facts.modified);
        if (facts.link == ntfs::LinkKind::outside) {
            // Only the system can follow it: its status, as the walk reads it.
            const std::optional<EntryStatus> target =
                system_drive_ ? status_following(join_path(path_of(folder), name)) : std::nullopt;
            if (!target || target->kind == OwnKind::folder) {
                return;
            }
            size = target->size;
            modified = target->mtime;
        }
        table_.add_file(folder, name, size, modified, facts.link != ntfs::LinkKind::none,
                        space_of(facts));
    }

private:
    // A file of several names takes its space once, at its first name in
    // the order the rows come.
    SpaceOnDisk space_of(const ntfs::FileFacts& facts) {
        SpaceOnDisk space{facts.allocated};
        if (facts.several_names) {
            const auto [at, first] = first_names_.try_emplace(
                *facts.several_names, static_cast<std::uint32_t>(table_.size()));
            if (!first) {
                space.first_name = at->second;
            }
        }
        return space;
    }

    NativeString path_of(std::uint32_t folder) const {
        std::vector<std::uint32_t> chain;
        for (std::uint32_t at = folder; at != FileTable::kTop; at = parents_[at]) {
            chain.push_back(at);
        }
        NativeString path = names_[chain.back()];
        for (auto at = chain.rbegin() + 1; at != chain.rend(); ++at) {
            path = join_path(path, names_[*at]);
        }
        return path;
    }

    FileTableBuilder& table_;
    ScanGaps& gaps_;
    bool system_drive_;
    std::uint32_t root_ = 0;
    std::vector<std::uint32_t> parents_;  // by folder number
    std::vector<NativeString> names_;
    std::unordered_map<std::uint32_t, std::uint32_t> first_names_;  // record: table position
};

void add_metafiles(const std::vector<ntfs::Metafile>& metafiles, std::uint32_t root,
                   FileTableBuilder& table) {
    if (metafiles.empty()) {
        return;
    }
    const std::uint32_t folder = table.add_folder(root, native_from_utf8(kMetafilesFolder));
    for (const ntfs::Metafile& file : metafiles) {
        table.add_file(folder, file.name, file.allocated,
                       ntfs::unix_seconds_of_ticks(file.modified), false, {file.allocated});
    }
}

}  // namespace

TableScan scan_volume_table(const NativeString& root, const TableVolume& table_volume,
                            Catalogue& catalogue, const ScanProgress& progress,
                            std::stop_token stop) {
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
    ntfs::Tree tree(layout->record_count, !table_volume.system_drive);
    std::uint64_t in_use = 0;
    const auto visit = [&](std::uint64_t number, const ntfs::ParsedRecord& record) {
        tree.add(number, record);
        ++in_use;
    };
    const auto report = [&](std::uint64_t) {
        if (progress && in_use >= kScanProgressEvery) {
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
    FileTableBuilder table;
    if (!streamed->stopped) {
        CatalogueRows rows(root, table_volume.system_drive, table, gaps);
        tree.emit(rows.root(), rows);
        add_metafiles(tree.metafiles(), rows.root(), table);
        scan.files = table.size();
    } else {
        table.add_top_folder(root);
    }
    catalogue.assign(table.finish(), std::move(gaps));
    scan.done = true;
    return scan;
}

}  // namespace vantorel
