#include "space/core/folder_totals.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_ops.h"

namespace vantorel {

FolderTotals::FolderTotals(std::shared_ptr<const FileTable> table)
    : table_(std::move(table)),
      totals_(table_->folder_count()),
      file_start_(table_->folder_count(), 0),
      file_count_(table_->folder_count(), 0),
      removed_folders_(table_->folder_count(), false) {
    add_up_files();
    link_subfolders();
    // Up the tree: a folder comes after its parent in the table, so going
    // backwards finishes every folder before it is added to its parent.
    for (std::size_t folder = totals_.size(); folder-- > 0;) {
        const std::uint32_t above = parent(static_cast<std::uint32_t>(folder));
        if (above != FileTable::kTop) {
            Total& sum = totals_[above];
            sum.bytes += totals_[folder].bytes;
            sum.files += totals_[folder].files;
            sum.newest = std::max(sum.newest, totals_[folder].newest);
        }
    }
}

// Each folder's own files, in one pass over the table.
void FolderTotals::add_up_files() {
    const FileTable& table = *table_;
    bool together = true;
    std::uint32_t previous = FileTable::kTop;
    for (std::uint32_t file = 0; file < table.size(); ++file) {
        const std::uint32_t folder = table.folder(file);
        Total& sum = totals_[folder];
        sum.bytes += table.file_size(file);
        ++sum.files;
        sum.newest = std::max(sum.newest, table.modified(file));
        if (folder != previous) {
            together = together && file_count_[folder] == 0;
            file_start_[folder] = file;
            previous = folder;
        }
        ++file_count_[folder];
    }
    if (!together) {
        group_files_by_folder();
    }
}

// Tables whose folders' files are interleaved get an index of the files by
// folder; a scan's never need it.
void FolderTotals::group_files_by_folder() {
    std::uint32_t start = 0;
    for (std::size_t folder = 0; folder < file_start_.size(); ++folder) {
        file_start_[folder] = start;
        start += file_count_[folder];
    }
    file_order_.resize(table_->size());
    std::vector<std::uint32_t> next = file_start_;
    for (std::uint32_t file = 0; file < table_->size(); ++file) {
        file_order_[next[table_->folder(file)]++] = file;
    }
}

void FolderTotals::link_subfolders() {
    const std::size_t count = totals_.size();
    child_count_.assign(count, 0);
    for (std::uint32_t folder = 0; folder < count; ++folder) {
        const std::uint32_t above = parent(folder);
        if (above == FileTable::kTop) {
            tops_.push_back(folder);
        } else {
            ++child_count_[above];
        }
    }
    child_start_.assign(count, 0);
    std::uint32_t start = 0;
    for (std::size_t folder = 0; folder < count; ++folder) {
        child_start_[folder] = start;
        start += child_count_[folder];
    }
    children_.resize(start);
    std::vector<std::uint32_t> next = child_start_;
    for (std::uint32_t folder = 0; folder < count; ++folder) {
        const std::uint32_t above = parent(folder);
        if (above != FileTable::kTop) {
            children_[next[above]++] = folder;
        }
    }
}

std::optional<std::uint32_t> FolderTotals::subfolder_named(std::uint32_t folder,
                                                           NativeView name) const {
    for (const std::uint32_t child : subfolders(folder)) {
        if (table_->folder_name(child) == name) {
            return child;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> FolderTotals::find_folder(NativeView path) const {
    for (const std::uint32_t top : tops_) {
        if (path == table_->folder_name(top)) {
            return top;
        }
        const auto names = detail::names_below(table_->folder_name(top), path);
        if (!names) {
            continue;
        }
        std::optional<std::uint32_t> at = top;
        for (auto name = names->begin(); at && name != names->end(); ++name) {
            at = subfolder_named(*at, *name);
        }
        if (at) {
            return at;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, NativeView>> FolderTotals::file_place(
    NativeView path) const {
    for (const std::uint32_t top : tops_) {
        const auto names = detail::names_below(table_->folder_name(top), path);
        if (!names) {
            continue;
        }
        std::optional<std::uint32_t> at = top;
        for (std::size_t k = 0; at && k + 1 < names->size(); ++k) {
            at = subfolder_named(*at, (*names)[k]);
        }
        if (at) {
            return std::pair(*at, names->back());
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> FolderTotals::find_files(std::span<const NativeString> paths) const {
    std::unordered_map<std::uint32_t, std::unordered_set<NativeView>> wanted;  // by folder
    for (const NativeString& path : paths) {
        if (const auto place = file_place(path)) {
            wanted[place->first].insert(place->second);
        }
    }
    std::vector<std::uint32_t> found;
    for (const auto& [folder, names] : wanted) {
        visit_files(folder, [&](std::uint32_t file) {
            if (names.contains(table_->name(file))) {
                found.push_back(file);
            }
        });
    }
    return found;
}

std::size_t FolderTotals::remove_files(std::span<const std::uint32_t> files) {
    if (removed_files_.empty()) {
        removed_files_.assign(table_->size(), false);
    }
    std::vector<std::uint32_t> newest_changed;
    std::size_t removed = 0;
    for (const std::uint32_t file : files) {
        if (removed_files_[file]) {
            continue;
        }
        removed_files_[file] = true;
        ++removed;
        const std::uint32_t folder = table_->folder(file);
        if (is_removed_folder(folder)) {
            continue;  // its bytes went with the folder
        }
        for (std::uint32_t at = folder; at != FileTable::kTop; at = parent(at)) {
            totals_[at].bytes -= table_->file_size(file);
            --totals_[at].files;
        }
        if (table_->modified(file) >= totals_[folder].newest) {
            newest_changed.push_back(folder);
        }
    }
    refresh_newest(std::move(newest_changed));
    return removed;
}

bool FolderTotals::remove_folder(std::uint32_t folder) {
    const std::uint32_t above = parent(folder);
    if (above == FileTable::kTop || is_removed_folder(folder)) {
        return false;
    }
    removed_folders_[folder] = true;
    const Total gone = totals_[folder];
    for (std::uint32_t at = above; at != FileTable::kTop; at = parent(at)) {
        totals_[at].bytes -= gone.bytes;
        totals_[at].files -= gone.files;
    }
    const auto first = children_.begin() + child_start_[above];
    const auto last = first + child_count_[above];
    const auto at = std::find(first, last, folder);
    std::rotate(at, at + 1, last);
    --child_count_[above];
    refresh_newest({above});
    return true;
}

bool FolderTotals::is_removed_folder(std::uint32_t folder) const {
    for (std::uint32_t at = folder; at != FileTable::kTop; at = parent(at)) {
        if (removed_folders_[at]) {
            return true;
        }
    }
    return false;
}

std::int64_t FolderTotals::own_newest(std::uint32_t folder) const {
    std::int64_t newest = kNoTime;
    visit_files(folder,
                [&](std::uint32_t file) { newest = std::max(newest, table_->modified(file)); });
    return newest;
}

void FolderTotals::refresh_newest(std::vector<std::uint32_t> changed) {
    // With their ancestors, deepest first: a folder after its subfolders.
    std::vector<std::uint32_t> folders;
    for (const std::uint32_t folder : changed) {
        for (std::uint32_t at = folder; at != FileTable::kTop; at = parent(at)) {
            folders.push_back(at);
        }
    }
    std::ranges::sort(folders, std::greater<>());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::uint32_t folder : folders) {
        std::int64_t newest = own_newest(folder);
        for (const std::uint32_t child : subfolders(folder)) {
            newest = std::max(newest, totals_[child].newest);
        }
        totals_[folder].newest = newest;
    }
}

}  // namespace vantorel
