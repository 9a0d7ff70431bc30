/*
 * Builds sums for each folder's whole subtree from a shared file table and keeps them right
 * through removals. The constructor adds each file's share to its own folder and indexes files and
 * subfolders by folder with counting sorts. It then folds each folder into its parent, starting
 * from the last folder and working backwards. A removal marks files or folders and subtracts their
 * share along the parent chain. It also hands a multi-name file's counted space on to a name still
 * there, and finds the newest times again for the folders touched. At every step, counts_space,
 * backed by handed_on_ and counted_instead_, decides which name of a file carries its space.
 */
#include "space/core/folder_totals.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_ops.h"

namespace vantorel {

// Every initializer below reads table_ after it was moved from the parameter; this works because
// table_ is declared first among the members and so is set before all of them.
FolderTotals::FolderTotals(std::shared_ptr<const FileTable> table)
    : table_(std::move(table)),
      totals_(table_->folder_count()),
      type_files_(table_->folder_count() * kTypeCount, 0),
      main_types_(table_->folder_count(), FileType::other),
      file_start_(table_->folder_count(), 0),
      file_count_(table_->folder_count(), 0),
      removed_folders_(table_->folder_count(), false) {
    // add_up_files must run before add_up_folders, because that pass folds the per-folder sums and
    // type bytes left here upward and then frees type_bytes_.
    add_up_files();
    link_subfolders();
    add_up_folders();
}

std::uint64_t FolderTotals::file_amount(std::uint32_t file, SpaceMeasure measure) const {
    // The file is a name whose space another name carries, so it adds nothing in either measure.
    if (!counts_space(file)) {
        return 0;
    }
    if (measure == SpaceMeasure::allocated) {
        return table_->space().allocated(file);
    }
    // Links add no apparent bytes, but the allocated branch above still counts their own blocks.
    return table_->is_link(file) ? 0 : table_->file_size(file);
}

bool FolderTotals::counts_space(std::uint32_t file) const {
    // first_name is set only for a file's later names. Those count only once space is handed to
    // them, while a first name counts until handed_on_ marks it. At construction both sets are
    // empty, so single-name files and first names count and later names do not. The empty() test
    // skips a hash lookup in the usual case.
    return table_->space().first_name(file) ? counted_instead_.contains(file)
                                            : handed_on_.empty() || !handed_on_.contains(file);
}

std::optional<std::uint32_t> FolderTotals::counted_at(std::uint32_t file) const {
    if (counts_space(file)) {
        return std::nullopt;
    }
    // This is a later name's first name, or the file itself when it is a first name that handed
    // its space on.
    const std::uint32_t first = table_->space().first_name(file).value_or(file);
    if (counts_space(first)) {
        return first;
    }
    // This is linear in the table's extra names; the one in counted_instead_ that shares this
    // first name is the name carrying the space.
    for (const auto& [name, first_of_name] : table_->space().other_names()) {
        if (first_of_name == first && counted_instead_.contains(name)) {
            return name;
        }
    }
    return std::nullopt;  // every name that counted it has gone
}

// Each folder's own files, in one pass over the table, and the space the
// folders' own listings take.
void FolderTotals::add_up_files() {
    const FileTable& table = *table_;
    // Sized here because add_up_folders clears it when done.
    type_bytes_.assign(table.folder_count() * kTypeCount, 0);
    // together stays true while each folder's files form one run in the table. With folders A, A,
    // B, A, the second run of A finds its count already at 2, so the files are grouped by folder
    // afterwards.
    bool together = true;
    std::uint32_t previous = FileTable::kTop;
    for (std::uint32_t file = 0; file < table.size(); ++file) {
        const std::uint32_t folder = table.folder(file);
        Total& sum = totals_[folder];
        // Type shares are weighed by allocated space, so the main type follows disk usage;
        // counts_space leaves later names of a file at 0 here.
        const std::uint64_t allocated = file_amount(file, SpaceMeasure::allocated);
        sum.bytes += file_amount(file, SpaceMeasure::apparent);
        sum.allocated += allocated;
        ++sum.files;
        sum.newest = std::max(sum.newest, table.modified(file));
        const std::size_t slot = folder * kTypeCount + static_cast<std::size_t>(table.type(file));
        ++type_files_[slot];
        type_bytes_[slot] += allocated;
        if (folder != previous) {
            together = together && file_count_[folder] == 0;
            // This is only meaningful while together holds; otherwise group_files_by_folder
            // rewrites file_start_.
            file_start_[folder] = file;
            previous = folder;
        }
        ++file_count_[folder];
    }
    for (std::uint32_t folder = 0; folder < totals_.size(); ++folder) {
        // A folder's own listing adds to allocated only, never to bytes, and it is added here,
        // before the upward pass carries it to the ancestors.
        totals_[folder].allocated += table.space().folder_allocated(folder);
    }
    if (!together) {
        group_files_by_folder();
    }
}

// Up the tree: a folder comes after its parent in the table, so going
// backwards finishes every folder before it is added to its parent.
void FolderTotals::add_up_folders() {
    for (std::size_t folder = totals_.size(); folder-- > 0;) {
        const std::size_t first = folder * kTypeCount;
        // max_element returns the first of equal maxima, so ties go to the lowest type index; a
        // folder with no files at all gets the type with index 0.
        const auto largest =
            std::max_element(type_bytes_.begin() + first, type_bytes_.begin() + first + kTypeCount);
        // A folder of empty files or none at all takes the type of most files.
        main_types_[folder] = static_cast<FileType>(
            *largest > 0 ? largest - (type_bytes_.begin() + first)
                         : std::max_element(type_files_.begin() + first,
                                            type_files_.begin() + first + kTypeCount) -
                               (type_files_.begin() + first));
        // The folder's own slices are complete here, since every subfolder has a larger index and
        // was folded in earlier.
        const std::uint32_t above = parent(static_cast<std::uint32_t>(folder));
        if (above == FileTable::kTop) {
            continue;
        }
        Total& sum = totals_[above];
        sum.bytes += totals_[folder].bytes;
        sum.allocated += totals_[folder].allocated;
        sum.files += totals_[folder].files;
        sum.newest = std::max(sum.newest, totals_[folder].newest);
        for (std::size_t type = 0; type < kTypeCount; ++type) {
            type_files_[above * kTypeCount + type] += type_files_[first + type];
            type_bytes_[above * kTypeCount + type] += type_bytes_[first + type];
        }
    }
    // This frees the bytes per type; main_types_ keeps the scanned values, and removals never
    // update it.
    type_bytes_ = {};
}

// Tables whose folders' files are interleaved get an index of the files by
// folder; a scan's never need it.
void FolderTotals::group_files_by_folder() {
    // This is a counting sort: prefix sums of the counts give each folder's start, so counts 2, 0,
    // 3 give starts 0, 2, 2.
    std::uint32_t start = 0;
    for (std::size_t folder = 0; folder < file_start_.size(); ++folder) {
        file_start_[folder] = start;
        start += file_count_[folder];
    }
    file_order_.resize(table_->size());
    std::vector<std::uint32_t> next = file_start_;
    for (std::uint32_t file = 0; file < table_->size(); ++file) {
        // Filling in table order keeps each folder's files in table order, which visit_files
        // relies on.
        file_order_[next[table_->folder(file)]++] = file;
    }
}

// This uses the same counting sort as for files, keyed by parent. children_ ends up holding each
// folder's subfolders together in table order, and folders without a parent become tops_.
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
    // The search is linear over the subfolders still there; a removed subfolder was rotated out of
    // its slice, so it is never found.
    for (const std::uint32_t child : subfolders(folder)) {
        if (table_->folder_name(child) == name) {
            return child;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> FolderTotals::find_folder(NativeView path) const {
    for (const std::uint32_t top : tops_) {
        // A top folder matches only its exact path as typed. names_below yields nothing when the
        // path is not under this top, so the next top is tried.
        if (path == table_->folder_name(top)) {
            return top;
        }
        const auto names = detail::names_below(table_->folder_name(top), path);
        if (!names) {
            continue;
        }
        std::optional<std::uint32_t> at = top;
        // The walk stops at the first name with no matching subfolder, leaving at empty.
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
        // Every name but the last is a folder; the last is the file's name, looked up later among
        // that folder's files.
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
    // The views point into paths, which outlives the map, and the set collapses repeated paths to
    // one.
    std::unordered_map<std::uint32_t, std::unordered_set<NativeView>> wanted;  // by folder
    for (const NativeString& path : paths) {
        if (const auto place = file_place(path)) {
            wanted[place->first].insert(place->second);
        }
    }
    std::vector<std::uint32_t> found;
    // The result order is the map's iteration order.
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
    // Allocated at the first removal, so until then is_removed_file stays a single empty() test.
    if (removed_files_.empty()) {
        removed_files_.assign(table_->size(), false);
    }
    std::vector<std::uint32_t> newest_changed;
    std::size_t removed = 0;
    for (const std::uint32_t file : files) {
        if (removed_files_[file]) {
            continue;
        }
        ++removed;
        const std::uint32_t folder = table_->folder(file);
        // Its share already left the totals with its folder, but it still counts toward the
        // returned number.
        if (is_removed_folder(folder)) {
            removed_files_[file] = true;
            continue;  // its share went with the folder
        }
        // Read before hand_space_on changes which name counts.
        const bool counted = counts_space(file);
        add_space_up(file, -1);
        removed_files_[file] = true;
        // Only a file at least as new as the folder's newest can have set that time, so only then
        // is the folder queued; refresh_newest runs once for the whole batch.
        if (table_->modified(file) >= totals_[folder].newest) {
            newest_changed.push_back(folder);
        }
        if (counted) {
            hand_space_on(file);
        }
    }
    refresh_newest(std::move(newest_changed));
    return removed;
}

void FolderTotals::add_space_up(std::uint32_t file, int sign) {
    // Both amounts are 0 for a name that does not count, so removing it changes only the file and
    // type counts.
    const std::uint64_t bytes = file_amount(file, SpaceMeasure::apparent);
    const std::uint64_t allocated = file_amount(file, SpaceMeasure::allocated);
    const std::size_t type = static_cast<std::size_t>(table_->type(file));
    for (std::uint32_t at = table_->folder(file); at != FileTable::kTop; at = parent(at)) {
        Total& sum = totals_[at];
        // Adding is used only to move a file's space to another name. That name's entry is already
        // in files and type_files_, so only the sizes change.
        if (sign > 0) {
            sum.bytes += bytes;
            sum.allocated += allocated;
        } else {
            sum.bytes -= bytes;
            sum.allocated -= allocated;
            --sum.files;
            --type_files_[at * kTypeCount + type];
        }
    }
}

void FolderTotals::hand_space_on(std::uint32_t file) {
    const auto& other_names = table_->space().other_names();
    // No file in the table has more than one name.
    if (other_names.empty()) {
        return;
    }
    // Built once, at the first need, mapping each first name to its other names.
    if (names_of_.empty()) {
        for (const auto& [name, first] : other_names) {
            names_of_[first].push_back(name);
        }
    }
    const std::uint32_t first = table_->space().first_name(file).value_or(file);
    const auto names = names_of_.find(first);
    if (names == names_of_.end()) {
        return;  // a file of one name
    }
    if (file == first) {
        // Marking a first name makes counts_space false for it from now on; a later name that was
        // counting is instead dropped from counted_instead_.
        handed_on_.insert(file);
    } else {
        counted_instead_.erase(file);
    }
    for (const std::uint32_t name : names->second) {  // in scan order
        if (name != file && !is_removed_file(name) && !is_removed_folder(table_->folder(name))) {
            // The insert must come before add_space_up, which reads counts_space through
            // file_amount; the other order would add 0. When no name is left, the space is counted
            // nowhere.
            counted_instead_.insert(name);
            add_space_up(name, +1);
            return;
        }
    }
}

bool FolderTotals::remove_folder(std::uint32_t folder) {
    const std::uint32_t above = parent(folder);
    // is_removed_folder is also true for a folder whose ancestor went.
    if (above == FileTable::kTop || is_removed_folder(folder)) {
        return false;
    }
    removed_folders_[folder] = true;
    // The folder's own total stays as it was and only its ancestors change. Files inside it are
    // not marked removed; is_removed_folder answers for them.
    const Total gone = totals_[folder];
    for (std::uint32_t at = above; at != FileTable::kTop; at = parent(at)) {
        totals_[at].bytes -= gone.bytes;
        totals_[at].allocated -= gone.allocated;
        totals_[at].files -= gone.files;
        for (std::size_t type = 0; type < kTypeCount; ++type) {
            type_files_[at * kTypeCount + type] -= type_files_[folder * kTypeCount + type];
        }
    }
    const auto first = children_.begin() + child_start_[above];
    const auto last = first + child_count_[above];
    // Rotating the folder to the end of its parent's slice and shortening the count hides it from
    // subfolders(), while the other children stay in table order.
    const auto at = std::find(first, last, folder);
    std::rotate(at, at + 1, last);
    --child_count_[above];
    refresh_newest({above});
    // This runs after removed_folders_ is set, so hand_space_on passes over names inside the
    // removed folder.
    hand_on_space_counted_in(folder);
    return true;
}

// The files with several names counted in the folder just removed are
// counted at a name elsewhere that is still there.
void FolderTotals::hand_on_space_counted_in(std::uint32_t folder) {
    std::vector<std::uint32_t> counted;
    for (const auto& [name, first] : table_->space().other_names()) {
        // Either name of a pair may be the one carrying the space: the first name, or a later name
        // counted instead.
        for (const std::uint32_t candidate : {first, name}) {
            if (!is_removed_file(candidate) && counts_space(candidate) &&
                table_->folder_within(table_->folder(candidate), folder)) {
                counted.push_back(candidate);
            }
        }
    }
    // A first name with several other names is collected once per pair; sorting and dropping the
    // repeats hands it on only once.
    std::ranges::sort(counted);
    counted.erase(std::unique(counted.begin(), counted.end()), counted.end());
    for (const std::uint32_t file : counted) {
        hand_space_on(file);
    }
}

bool FolderTotals::is_removed_folder(std::uint32_t folder) const {
    // This walks the whole ancestor chain, so its cost grows with depth.
    for (std::uint32_t at = folder; at != FileTable::kTop; at = parent(at)) {
        if (removed_folders_[at]) {
            return true;
        }
    }
    return false;
}

std::int64_t FolderTotals::own_newest(std::uint32_t folder) const {
    // The result stays kNoTime when no file is left in the folder.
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
    // Descending index puts each subfolder before its parent, since subfolders follow their
    // parents in the table. Repeats from shared ancestors are dropped.
    std::ranges::sort(folders, std::greater<>());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::uint32_t folder : folders) {
        std::int64_t newest = own_newest(folder);
        // Subfolders not in the list keep newest times that are still valid, and removed ones are
        // no longer in subfolders().
        for (const std::uint32_t child : subfolders(folder)) {
            newest = std::max(newest, totals_[child].newest);
        }
        totals_[folder].newest = newest;
    }
}

}  // namespace vantorel
