#pragma once
// What every folder of a scan holds, summed over its whole subtree: the
// space it takes on disk, its bytes, files and the newest modification time.
// Computed in one pass over the catalogue's table, which it shares and never
// copies per file, and kept right as files and folders are removed from disk
// afterwards: a removal takes its share off every folder above it.
//
// Space is counted as it is taken: a link holds none of its target's bytes
// (it counts its own blocks, mostly none), and a file with several names is
// counted once, at its first name in scan order; should that name go, the
// next one still there takes over.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/core/file_table.h"

namespace vantorel {

// What sizes are measured in: the space on disk, or the bytes of the files.
enum class SpaceMeasure : std::uint8_t { allocated, apparent };

// A folder or a file of the table.
struct TableItem {
    bool is_folder = false;
    std::uint32_t index = 0;
    friend bool operator==(const TableItem&, const TableItem&) = default;
};

class FolderTotals {
public:
    static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

    struct Total {
        std::uint64_t bytes = 0;        // the files' sizes, each file once, links none
        std::uint32_t files = 0;        // every entry, links and other names included
        std::int64_t newest = kNoTime;  // seconds since the epoch, UTC; kNoTime: no file
        // On disk: the files, each once, and the folders' own listings.
        std::uint64_t allocated = 0;

        std::uint64_t amount(SpaceMeasure measure) const {
            return measure == SpaceMeasure::allocated ? allocated : bytes;
        }
        friend bool operator==(const Total&, const Total&) = default;
    };

    explicit FolderTotals(std::shared_ptr<const FileTable> table);

    const FileTable& table() const { return *table_; }
    const std::shared_ptr<const FileTable>& shared_table() const { return table_; }

    const Total& total(std::uint32_t folder) const { return totals_[folder]; }
    // What the file adds to its folders: none for a link's bytes, none for
    // a name of a file counted at another name.
    std::uint64_t file_amount(std::uint32_t file, SpaceMeasure measure) const;
    // Whether the file's space is counted here, and not at another name.
    bool counts_space(std::uint32_t file) const;
    // The name still there that the file's space is counted at, when it is
    // counted at another name.
    std::optional<std::uint32_t> counted_at(std::uint32_t file) const;
    // How many files of `type` lie in the folder's subtree.
    std::uint32_t files_of_type(std::uint32_t folder, FileType type) const {
        return type_files_[folder * kTypeCount + static_cast<std::size_t>(type)];
    }
    // The type taking the most space in the folder's subtree, as scanned.
    FileType main_type(std::uint32_t folder) const { return main_types_[folder]; }

    // The folders given by their whole path (a scan has one: the folder
    // scanned).
    std::span<const std::uint32_t> top_folders() const { return tops_; }
    // The subfolders still there, in table order.
    std::span<const std::uint32_t> subfolders(std::uint32_t folder) const {
        return std::span(children_).subspan(child_start_[folder], child_count_[folder]);
    }
    // Calls `visit(file)` for each file directly in `folder` still there, in
    // table order.
    template <typename Visit>
    void visit_files(std::uint32_t folder, Visit&& visit) const {
        const std::uint32_t start = file_start_[folder];
        for (std::uint32_t k = 0; k < file_count_[folder]; ++k) {
            const std::uint32_t file = file_order_.empty() ? start + k : file_order_[start + k];
            if (!is_removed_file(file)) {
                visit(file);
            }
        }
    }
    bool is_removed_file(std::uint32_t file) const {
        return !removed_files_.empty() && removed_files_[file];
    }
    // Whether `folder` or a folder above it has been removed.
    bool is_removed_folder(std::uint32_t folder) const;

    // The folder at `path` (a top folder's path as typed, or a path below
    // it as the scan joined it), if it is still there.
    std::optional<std::uint32_t> find_folder(NativeView path) const;
    // The files at `paths` that are still there, in no particular order;
    // paths naming no such file are passed over. Each folder concerned is
    // looked through once, however many of the paths lie in it.
    std::vector<std::uint32_t> find_files(std::span<const NativeString> paths) const;

    // Takes the files off the totals of their folders and of every folder
    // above. Files removed before are passed over; returns how many went.
    std::size_t remove_files(std::span<const std::uint32_t> files);
    // Takes a folder that is not a top folder, with everything below it,
    // off the tree and its totals off every folder above. False when it had
    // gone already or is a top folder.
    bool remove_folder(std::uint32_t folder);

private:
    void add_up_files();
    void add_up_folders();
    void group_files_by_folder();
    void link_subfolders();
    std::uint32_t parent(std::uint32_t folder) const { return table_->parent_folder(folder); }
    std::optional<std::uint32_t> subfolder_named(std::uint32_t folder, NativeView name) const;
    // The folder holding the file at `path`, and the file's name.
    std::optional<std::pair<std::uint32_t, NativeView>> file_place(NativeView path) const;
    // Adds `sign` times the file's share to its folder and every folder above.
    void add_space_up(std::uint32_t file, int sign);
    // After `file` went: the next name still there of the same file, if
    // any, is counted from now on.
    void hand_space_on(std::uint32_t file);
    void hand_on_space_counted_in(std::uint32_t folder);
    // The newest times of `changed` (whose own files changed) and of every
    // folder above them, found again.
    void refresh_newest(std::vector<std::uint32_t> changed);
    std::int64_t own_newest(std::uint32_t folder) const;

    std::shared_ptr<const FileTable> table_;
    std::vector<Total> totals_;              // by folder
    std::vector<std::uint32_t> type_files_;  // by folder and type
    std::vector<FileType> main_types_;       // by folder
    std::vector<std::uint32_t> tops_;
    // A folder's files: `file_count_` from `file_start_`, table positions
    // themselves when each folder's files stand together in the table (as
    // a scan adds them), else positions in `file_order_`.
    std::vector<std::uint32_t> file_start_;
    std::vector<std::uint32_t> file_count_;
    std::vector<std::uint32_t> file_order_;
    // A folder's subfolders still there: `child_count_` from `child_start_`
    // in `children_`.
    std::vector<std::uint32_t> child_start_;
    std::vector<std::uint32_t> child_count_;
    std::vector<std::uint32_t> children_;
    std::vector<bool> removed_files_;  // empty until the first removal
    std::vector<bool> removed_folders_;
    std::vector<std::uint64_t> type_bytes_;  // by folder and type, while adding up
    // Files of several names whose counted name went: the first names that
    // no longer count, the other names that count instead, and each first
    // name's other names in scan order (made at the first need).
    std::unordered_set<std::uint32_t> handed_on_;
    std::unordered_set<std::uint32_t> counted_instead_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> names_of_;
};

}  // namespace vantorel
