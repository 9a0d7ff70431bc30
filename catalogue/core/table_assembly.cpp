/*
 * Builds a file table from the volume's parsed records. add takes records in any order. A base
 * record with an attribute list, and any extension record, waits in pending_; others are taken at
 * once. Folders go into folders_ and folder_names_, while each file name becomes a row whose
 * folder is still a slot, a parent record and sequence. finish, called once after every add, runs
 * its steps in a fixed order, each relying on the ones before it. noted_rows_ lists the rows of
 * links and multi-name files, kept ascending and renumbered whenever rows are dropped or moved.
 */
#include "catalogue/core/table_assembly.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "platform/hidden_names.h"
#include "platform/ntfs_names.h"
#include "platform/windows_ticks.h"

namespace vantorel {
namespace {

using ntfs::kExtendRecord;
using ntfs::kFirstUserRecord;
using ntfs::kRootRecord;

// Marks an unset folder id, rank or primary name, and the absence of a folder or row in a Child.
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint32_t kMetafileFolder = UINT32_MAX - 1;  // a slot's place: among the metafiles
constexpr std::uint32_t kBadClusters = 8;  // $BadClus: its $Bad stream spans the whole volume
constexpr int kLinkHops = 32;              // as the system's own limit on chained links

constexpr std::uint8_t kLink = 0x01;
constexpr std::uint8_t kMetafile = 0x02;
constexpr std::uint8_t kEntered = 0x04;

// Saturates instead of wrapping: UINT64_MAX - 1 plus 5 gives UINT64_MAX.
std::uint64_t sum_capped(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

template <class Char>
auto folded(Char c) {
    // Folds only ASCII a..z. The unsigned cast makes a char byte of 0x80 or more compare above
    // every ASCII letter instead of below.
    const auto code = static_cast<std::make_unsigned_t<Char>>(c);
    return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

// Close to the order NTFS lists a folder in (upper-cased names), and a
// total order all the same.
template <class Char>
bool listed_before(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return folded(a[i]) < folded(b[i]);
        }
    }
    // Names equal under folding order by length, then by raw code units, so distinct names never
    // tie. "abc" against "ABC" is equal folded and of the same size, and 'A' (0x41) is below 'a',
    // so "ABC" comes first.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

template <class Char>
bool same_folded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
               return folded(x) == folded(y);
           });
}

// The names of a record a listing gives: not DOS short names, within the
// table, listable.
template <class Visit>
void for_each_listed_name(const ntfs::ParsedRecord& record, std::uint64_t record_count,
                          Visit visit) {
    for (const ntfs::FileName& name : record.names) {
        const std::u16string_view text = record.name(name);
        if (name.space != ntfs::NameSpace::dos && name.parent.record < record_count &&
            ntfs::listable(text)) {
            visit(name, text);
        }
    }
}

// Folds the attributes an extension record holds into its base record.
void merge_extension(ntfs::ParsedRecord& base, const ntfs::ParsedRecord& extension) {
    if (extension.has_size) {
        base.has_size = true;
        base.size = extension.size;
    }
    base.allocated = sum_capped(base.allocated, extension.allocated);
    // A FileName's start indexes name_chars, and the extension's characters are appended after the
    // base's. An extension name at 3, merged into a base of 10 characters, therefore moves to 13.
    const auto chars = static_cast<std::uint32_t>(base.name_chars.size());
    base.name_chars.insert(base.name_chars.end(), extension.name_chars.begin(),
                           extension.name_chars.end());
    for (ntfs::FileName name : extension.names) {
        name.start += chars;
        base.names.push_back(name);
    }
    // The base's own link wins; an extension's link is taken only when the base has none, with its
    // start shifted like the names.
    if (ntfs::is_link_tag(extension.reparse_tag) && !ntfs::is_link_tag(base.reparse_tag)) {
        base.reparse_tag = extension.reparse_tag;
        base.link_start = extension.link_start + chars;
        base.link_length = extension.link_length;
        base.link_relative = extension.link_relative;
    }
}

}  // namespace

TableAssembly::TableAssembly(std::uint64_t record_count, bool absolute_links_from_root,
                             FileTableBuilder& table, std::uint32_t root)
    : record_count_(record_count),
      absolute_from_root_(absolute_links_from_root),
      table_(table),
      root_(root) {}

void TableAssembly::add(std::uint64_t number, const ntfs::ParsedRecord& record) {
    // Unused records, and numbers beyond the table, are ignored.
    if (!record.in_use || number >= record_count_) {
        return;
    }
    if (record.extension) {
        // An extension whose base is beyond the table is dropped. Extensions of a base never added
        // are skipped in merge_pending.
        if (record.base.record < record_count_) {
            pending_[static_cast<std::uint32_t>(record.base.record)].extensions.push_back(record);
        }
    } else if (record.has_list) {
        // A record with an attribute list may have names, size or link data in its extensions, so
        // it waits for them.
        pending_[static_cast<std::uint32_t>(number)].base = record;
    } else {
        take(static_cast<std::uint32_t>(number), record);
    }
}

// A record whole: a folder is kept apart, a file's names become rows.
void TableAssembly::take(std::uint32_t number, const ntfs::ParsedRecord& record) {
    // Remembers each system record below the first user record, except the root, with its first
    // listed name, for collect_metafiles.
    if (number < kFirstUserRecord && number != kRootRecord) {
        OwnRecord& own = own_records_[number];
        own = {true, record.allocated, record.modified, {}};
        for_each_listed_name(record, record_count_,
                             [&](const ntfs::FileName&, std::u16string_view text) {
                                 if (own.name.empty()) {
                                     ntfs::to_native(text, own.name);
                                 }
                             });
    }
    if (record.directory) {
        take_folder(number, record);
        return;
    }
    // System records that are not folders give no rows.
    if (number < kFirstUserRecord) {
        return;
    }
    const bool link = ntfs::is_link_tag(record.reparse_tag);
    const std::uint64_t size = record.has_size ? record.size : 0;
    const std::int64_t modified = unix_seconds_of_ticks(record.modified);
    const auto first_row = static_cast<std::uint32_t>(table_.size());
    // Each non-DOS listable name within the table gives one row, so a file with several hard links
    // gives several rows of the same size.
    for (const ntfs::FileName& name : record.names) {
        if (name.space == ntfs::NameSpace::dos || name.parent.record >= record_count_ ||
            !ntfs::to_native_if_listable(record.name(name), name_)) {
            continue;
        }
        table_.add_file(slot_of(name.parent), name_, size, modified, link, {record.allocated});
    }
    const auto rows = static_cast<std::uint32_t>(table_.size()) - first_row;
    // Only symbolic links with a stored target are queued for resolve_links; other link tags stay
    // unresolved here.
    if (rows > 0 && record.reparse_tag == ntfs::kSymlinkTag && record.link_length > 0) {
        links_.push_back({number, record.link_relative, std::u16string(record.link_target())});
    }
    // Rows are noted in the order they were added, which keeps noted_rows_ ascending. A file of
    // several names, or a link, gets every one of its rows noted.
    if (rows > 1 || (link && rows > 0)) {
        for (std::uint32_t row = first_row; row < first_row + rows; ++row) {
            noted_rows_.push_back({row, number, rows > 1});
        }
    }
}

void TableAssembly::take_folder(std::uint32_t number, const ntfs::ParsedRecord& record) {
    Folder& folder = folders_[number];
    // The three kNone fields are filled later, by index_folders and number_folders. Only the link
    // flag is known from the record itself.
    folder = {record.allocated,
              record.modified,
              kNone,
              kNone,
              kNone,
              record.sequence,
              static_cast<std::uint8_t>(ntfs::is_link_tag(record.reparse_tag) ? kLink : 0)};
    for_each_listed_name(
        record, record_count_, [&](const ntfs::FileName& name, std::u16string_view text) {
            // Names are kept as an offset and length into folder_chars_ rather than as separate
            // strings.
            folder_names_.push_back({number, static_cast<std::uint32_t>(name.parent.record),
                                     static_cast<std::uint32_t>(folder_chars_.size()),
                                     static_cast<std::uint16_t>(text.size()),
                                     name.parent.sequence});
            folder_chars_.insert(folder_chars_.end(), text.begin(), text.end());
        });
}

// Rows give their folder as a slot until folders are numbered: files of
// one folder mostly come one after another, so the last slot is kept at
// hand.
std::uint32_t TableAssembly::slot_of(const ntfs::RecordRef& parent) {
    // Packs the parent record and sequence into one key: record 5 with sequence 2 gives 0x50002.
    const std::uint64_t key = parent.record << 16 | parent.sequence;
    // Consecutive files of one folder skip the map lookup.
    if (key == last_slot_key_) {
        return last_slot_;
    }
    const auto [at, added] =
        slot_numbers_.try_emplace(key, static_cast<std::uint32_t>(slots_.size()));
    if (added) {
        slots_.push_back({static_cast<std::uint32_t>(parent.record), parent.sequence});
    }
    last_slot_key_ = key;
    last_slot_ = at->second;
    return last_slot_;
}

TableAssembly::Folder* TableAssembly::folder(std::uint32_t record) {
    const auto at = folders_.find(record);
    return at != folders_.end() ? &at->second : nullptr;
}

const TableAssembly::Folder* TableAssembly::folder(std::uint32_t record) const {
    const auto at = folders_.find(record);
    return at != folders_.end() ? &at->second : nullptr;
}

std::size_t TableAssembly::finish(VolumeSystem& system) {
    // The order matters. place_rows needs the ids from number_folders, order_rows the ranks,
    // resolve_links the rows already ordered and first_row_, and mark_other_names the renumbered
    // noted rows.
    merge_pending();
    index_folders();
    mark_metafiles();
    number_folders();
    place_rows(system);
    order_rows();
    resolve_links(system);
    mark_other_names();
    collect_metafiles();
    const std::size_t files = table_.size();
    // The noted rows are needed no more once the steps are done.
    noted_rows_ = {};
    return files;
}

void TableAssembly::merge_pending() {
    for (auto& [number, pending] : pending_) {
        if (!pending.base) {
            continue;  // extensions of a record not in use
        }
        for (const ntfs::ParsedRecord& extension : pending.extensions) {
            merge_extension(*pending.base, extension);
        }
        // Once merged, the record is taken as if it had arrived whole.
        take(number, *pending.base);
    }
    // Releases the waiting record copies.
    pending_ = {};
}

// A folder name counts when its folder is a folder in use, and the same
// one (by sequence number) that the name was given in.
void TableAssembly::index_folders() {
    for (std::uint32_t n = 0; n < folder_names_.size(); ++n) {
        const FolderName& name = folder_names_[n];
        const Folder* parent = folder(name.parent);
        // The parent must be a folder in use and not the folder itself, as the root names itself
        // as its parent. A parent sequence of 0 is accepted for any folder.
        if (parent == nullptr || name.record == name.parent ||
            (name.parent_sequence != 0 && name.parent_sequence != parent->sequence)) {
            continue;
        }
        children_.push_back(n);
        Folder& own = folders_.at(name.record);
        // The first valid name in folder_names_ order becomes the primary one; ".." and metafile
        // names go through it.
        if (own.primary == kNone) {
            own.primary = n;
        }
    }
    // Sorted by parent, then in listing order, so that subfolders() can find a parent's run by
    // binary search.
    std::sort(children_.begin(), children_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const FolderName& x = folder_names_[a];
        const FolderName& y = folder_names_[b];
        return x.parent != y.parent ? x.parent < y.parent : listed_before(name_of(x), name_of(y));
    });
}

std::span<const std::uint32_t> TableAssembly::subfolders(std::uint32_t folder) const {
    // This relies on children_ being sorted by parent record, as index_folders leaves it.
    const auto first =
        std::partition_point(children_.begin(), children_.end(),
                             [&](std::uint32_t n) { return folder_names_[n].parent < folder; });
    const auto last = std::partition_point(
        first, children_.end(), [&](std::uint32_t n) { return folder_names_[n].parent == folder; });
    return {first, last};
}

void TableAssembly::mark_metafiles() {
    std::vector<std::uint32_t> pending;
    // System folders other than the root are marked, then every folder below them, such as the
    // subfolders of $Extend.
    for (std::uint32_t r = 0; r < kFirstUserRecord; ++r) {
        if (Folder* own = folder(r); own != nullptr && r != kRootRecord) {
            own->flags |= kMetafile;
            pending.push_back(r);
        }
    }
    while (!pending.empty()) {
        const std::span<const std::uint32_t> names = subfolders(pending.back());
        pending.pop_back();
        for (const std::uint32_t n : names) {
            Folder& child = folders_.at(folder_names_[n].record);
            // The flag check marks each folder once, so a cycle of folder names cannot loop
            // forever.
            if ((child.flags & kMetafile) == 0) {
                child.flags |= kMetafile;
                pending.push_back(folder_names_[n].record);
            }
        }
    }
}

// Numbers the folders as the walk finds them: a folder's subfolders are
// numbered when it is listed, and listed in turn, depth first. A folder's
// rank is when it is listed; its files go there.
void TableAssembly::number_folders() {
    Folder* root = folder(kRootRecord);
    if (root == nullptr) {
        return;
    }
    // record_of_id_ is indexed by table folder id, beginning at the root id the caller gave; ids
    // below it stay kNone.
    record_of_id_.assign(root_ + 1, kNone);
    record_of_id_[root_] = kRootRecord;
    root->flags |= kEntered;
    root->id = root_;
    std::uint32_t rank = 0;
    NativeString name;
    std::vector<std::uint32_t> pending{kRootRecord};
    std::vector<std::uint32_t> level;
    while (!pending.empty()) {
        const std::uint32_t record = pending.back();
        pending.pop_back();
        Folder& listed = folders_.at(record);
        // A folder's rank is the order in which it is popped, which is the order the walk lists
        // folders.
        listed.rank = rank++;
        level.clear();
        for (const std::uint32_t n : subfolders(record)) {
            const std::uint32_t child_record = folder_names_[n].record;
            Folder& child = folders_.at(child_record);
            // Links to folders are never entered; nor is a folder twice.
            if ((child.flags & (kMetafile | kLink | kEntered)) != 0) {
                continue;
            }
            child.flags |= kEntered;
            ntfs::to_native(name_of(folder_names_[n]), name);
            // record_of_id_ grows to cover each new id the table hands back.
            child.id = table_.add_folder(listed.id, name);
            record_of_id_.resize(child.id + 1, kNone);
            record_of_id_[child.id] = child_record;
            level.push_back(child_record);
        }
        // Pushing the children in reverse makes the first child pop next. With root children A and
        // B, A is ranked 1 and its whole subtree is ranked before B.
        pending.insert(pending.end(), level.rbegin(), level.rend());
    }
}

// Gives every row its folder, or drops it: its folder is no folder of the
// walk (not in use, reused since, never entered), one of the volume's own,
// or the row is the program's own file.
void TableAssembly::place_rows(VolumeSystem& system) {
    // Each slot maps to a folder id, to kMetafileFolder, or to kNone when its row must be dropped.
    std::vector<std::uint32_t> places(slots_.size(), kNone);
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        const Folder* parent = folder(slots_[s].record);
        if (parent == nullptr ||
            (slots_[s].sequence != 0 && slots_[s].sequence != parent->sequence)) {
            continue;
        }
        if ((parent->flags & kMetafile) != 0) {
            places[s] = kMetafileFolder;
        } else if ((parent->flags & kEntered) != 0) {
            places[s] = parent->id;
        }
    }
    const FileTable& table = table_.table();
    std::vector<bool> keep(table.size());
    for (std::uint32_t row = 0; row < table.size(); ++row) {
        // Here the row's folder is still its slot number; set_folder_of below replaces it with a
        // folder id.
        const std::uint32_t place = places[table.folder(row)];
        if (place == kMetafileFolder) {
            // Files in metafile folders leave the table, and only those that take space are kept
            // aside for collect_metafiles.
            if (table.space().allocated(row) > 0) {
                metafiles_.push_back({NativeString(table.name(row)), table.space().allocated(row),
                                      table.modified(row)});
            }
            continue;
        }
        if (place == kNone) {
            continue;
        }
        // The folder is set before the own-name check so that table.path(row) gives the file's
        // real path for system.own_file.
        table_.set_folder_of(row, place);
        if (own_name_of(table.name(row)).kind != OwnName::Kind::none) {
            system.own_file(table.path(row));
            continue;
        }
        keep[row] = true;
    }
    keep_rows(keep);
}

void TableAssembly::keep_rows(const std::vector<bool>& keep) {
    // When every row is kept, neither the table nor the noted rows change.
    if (std::find(keep.begin(), keep.end(), false) == keep.end()) {
        return;
    }
    table_.keep_files(keep);
    // Rows were noted in table order: they move down by the rows dropped
    // before them.
    std::vector<NotedRow> kept;
    std::uint32_t dropped = 0;
    std::uint32_t row = 0;
    for (const NotedRow& noted : noted_rows_) {
        // `row` only moves forward, counting the dropped rows before each noted row. A noted row
        // 7, with rows 2 and 5 dropped, becomes row 5.
        for (; row < noted.row; ++row) {
            dropped += keep[row] ? 0 : 1;
        }
        if (keep[noted.row]) {
            kept.push_back({noted.row - dropped, noted.record, noted.several_names});
        }
    }
    noted_rows_ = std::move(kept);
}

// Folder by folder in the order they are listed, each folder's files by
// name.
void TableAssembly::order_rows() {
    const FileTable& table = table_.table();
    const std::size_t ranks = record_of_id_.size();
    std::vector<std::uint32_t> rank_of_id(ranks, 0);
    for (std::uint32_t id = 0; id < ranks; ++id) {
        if (record_of_id_[id] != kNone) {
            rank_of_id[id] = folders_.at(record_of_id_[id]).rank;
        }
    }
    // A counting sort by rank. first_row_[r + 1] first counts the rows of rank r, and the prefix
    // sums turn the counts into starts: counts 2, 0, 3 give {0, 2, 2, 5}.
    first_row_.assign(ranks + 1, 0);
    for (std::uint32_t row = 0; row < table.size(); ++row) {
        ++first_row_[rank_of_id[table.folder(row)] + 1];
    }
    for (std::size_t rank = 0; rank < ranks; ++rank) {
        first_row_[rank + 1] += first_row_[rank];
    }
    std::vector<std::uint32_t> order(table.size());
    {
        // The scatter keeps table order within each rank, so a folder whose files came in name
        // order needs no sort.
        std::vector<std::uint32_t> next(first_row_.begin(), first_row_.end() - 1);
        for (std::uint32_t row = 0; row < table.size(); ++row) {
            order[next[rank_of_id[table.folder(row)]]++] = row;
        }
    }
    std::vector<std::pair<NativeView, std::uint32_t>> named;
    for (std::size_t rank = 0; rank < ranks; ++rank) {
        const auto first = order.begin() + first_row_[rank];
        const auto last = order.begin() + first_row_[rank + 1];
        if (last - first < 2) {
            continue;
        }
        named.clear();
        for (auto at = first; at != last; ++at) {
            named.emplace_back(table.name(*at), *at);
        }
        const auto before = [](const auto& a, const auto& b) {
            return listed_before(a.first, b.first);
        };
        // Already sorted folders are left as they are.
        if (std::is_sorted(named.begin(), named.end(), before)) {
            continue;
        }
        std::sort(named.begin(), named.end(), before);
        std::transform(named.begin(), named.end(), first, [](const auto& n) { return n.second; });
    }
    // An identity permutation means nothing moved, so both the table and the noted rows stay as
    // they are.
    if (std::is_sorted(order.begin(), order.end())) {
        return;  // the table gave its files folder by folder, in order
    }
    table_.reorder_files(order);
    if (!noted_rows_.empty()) {
        std::vector<NotedRow> moved;
        for (std::uint32_t row = 0; row < order.size(); ++row) {
            // noted_row looks up the old row number. The new rows are visited in order, so moved
            // stays ascending.
            if (const NotedRow* noted = noted_row(order[row])) {
                moved.push_back({row, noted->record, noted->several_names});
            }
        }
        noted_rows_ = std::move(moved);
    }
}

const TableAssembly::NotedRow* TableAssembly::noted_row(std::uint32_t row) const {
    // Binary search requires noted_rows_ to be ascending by row.
    const auto at =
        std::lower_bound(noted_rows_.begin(), noted_rows_.end(), row,
                         [](const NotedRow& noted, std::uint32_t r) { return noted.row < r; });
    return at != noted_rows_.end() && at->row == row ? &*at : nullptr;
}

std::optional<TableAssembly::Child> TableAssembly::find_child(std::uint32_t folder_record,
                                                              std::u16string_view name) const {
    // A name that could never be listed matches nothing.
    if (!ntfs::listable(name)) {
        return std::nullopt;
    }
    NativeString wanted;
    ntfs::to_native(name, wanted);
    const FileTable& table = table_.table();
    const std::span<const std::uint32_t> subfolder_names = subfolders(folder_record);
    const Folder& listed = *folder(folder_record);
    // Only folders entered by the walk, outside the metafiles, own a range of rows; other folders
    // are searched through their subfolders alone.
    const bool has_rows = (listed.flags & kEntered) != 0 && (listed.flags & kMetafile) == 0;
    const std::uint32_t first_row = has_rows ? first_row_[listed.rank] : 0;
    const std::uint32_t last_row = has_rows ? first_row_[listed.rank + 1] : 0;
    // The exact pass covers both subfolders and rows before the folded pass begins, so an exact
    // match always wins over one equal only under folding.
    for (const bool exact : {true, false}) {
        for (const std::uint32_t n : subfolder_names) {
            const std::u16string_view candidate = name_of(folder_names_[n]);
            if (exact ? candidate == name : same_folded(candidate, name)) {
                return Child{folder_names_[n].record, kNone};
            }
        }
        const NativeView native(wanted);
        for (std::uint32_t row = first_row; row < last_row; ++row) {
            const NativeView candidate = table.name(row);
            if (exact ? candidate == native : same_folded(candidate, native)) {
                return Child{kNone, row};
            }
        }
    }
    return std::nullopt;
}

// Follows a link to a file within the volume. Returns the row of the file
// it ends at, -1 when only the system can resolve it (an absolute target,
// a path through another link) and -2 when it leads nowhere or to a
// folder: such a link is no file row.
std::int64_t TableAssembly::resolve_link(std::uint32_t row, int hops) const {
    const NotedRow* noted = noted_row(row);
    if (noted == nullptr) {
        return -1;  // no target to follow
    }
    const std::uint32_t record = noted->record;
    // links_ has been sorted by record in resolve_links before the first call.
    const auto link =
        std::lower_bound(links_.begin(), links_.end(), record,
                         [](const LinkTarget& l, std::uint32_t r) { return l.record < r; });
    if (link == links_.end() || link->record != record) {
        return -1;
    }
    // The hop count is checked only once the row is known to be a link, so a chain of 33 links
    // ends at -2.
    if (hops > kLinkHops) {
        return -2;
    }
    const FileTable& table = table_.table();
    // A relative target is walked from the folder that holds the link.
    std::uint32_t at = record_of_id_[table.folder(row)];
    std::u16string_view target = link->target;
    if (!link->relative) {
        // "\??\X:\..." taken as this volume's own drive, as ntfs-3g
        // does, when the volume is an image and no drive of the system.
        constexpr std::u16string_view kPrefix = u"\\??\\";
        // Accepts only a prefix of 4, one character, ':' at 5 and '\' at 6; the rest is then
        // walked from the root.
        if (!absolute_from_root_ || !target.starts_with(kPrefix) || target.size() < 7 ||
            target[5] != u':' || target[6] != u'\\') {
            return -1;
        }
        target.remove_prefix(7);
        at = kRootRecord;
    }
    std::optional<Child> found;
    // Splits on backslashes. Because start may equal the size, a trailing empty part is still
    // visited, and the loop ends once start passes the size.
    for (std::size_t start = 0; start <= target.size();) {
        const std::size_t end = std::min(target.find(u'\\', start), target.size());
        const std::u16string_view part = target.substr(start, end - start);
        start = end + 1;
        if (found) {  // a name before this part must be a folder
            if (found->folder == kNone) {
                // A file in the middle of the path ends the search: a link there is left to the
                // system, and any other file leads nowhere.
                return table.is_link(found->row) ? -1 : -2;
            }
            if ((folder(found->folder)->flags & kLink) != 0) {
                return -1;
            }
            at = found->folder;
            found.reset();
        }
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            const std::uint32_t own = folder(at)->primary;
            // ".." goes to the parent of the folder's primary name; the root, or a folder with no
            // valid name, stays where it is.
            at = at == kRootRecord || own == kNone ? at : folder_names_[own].parent;
            continue;
        }
        found = find_child(at, part);
        if (!found) {
            return -2;
        }
    }
    // An empty target, or a path that ends at a folder, gives no file.
    if (!found || found->folder != kNone) {
        return -2;  // ends at a folder
    }
    if (table.is_link(found->row)) {
        // A link to a link is followed further, one hop more.
        return resolve_link(found->row, hops + 1);
    }
    return found->row;
}

void TableAssembly::resolve_links(VolumeSystem& system) {
    const FileTable& table = table_.table();
    std::sort(links_.begin(), links_.end(),
              [](const LinkTarget& a, const LinkTarget& b) { return a.record < b.record; });
    std::vector<bool> keep(table.size(), true);
    for (std::uint32_t row = 0; row < table.size(); ++row) {
        if (!table.is_link(row)) {
            continue;
        }
        const std::int64_t target = resolve_link(row, 0);
        if (target >= 0) {
            const auto file = static_cast<std::uint32_t>(target);
            // The link row takes the size and time of the file it ends at.
            table_.set_target_of(row, table.file_size(file), table.modified(file));
        } else if (const std::optional<LinkedFile> followed =
                       target == -1 ? system.follow(table.path(row)) : std::nullopt) {
            table_.set_target_of(row, followed->size, followed->modified);
        } else {
            keep[row] = false;
        }
    }
    // Rows are dropped only after the loop, so the row numbers used by resolve_link stay valid
    // throughout.
    keep_rows(keep);
}

// A file of several names takes its space once, at its first row.
void TableAssembly::mark_other_names() {
    std::unordered_map<std::uint32_t, std::uint32_t> first_rows;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> others;
    for (const NotedRow& noted : noted_rows_) {
        if (noted.several_names) {
            // noted_rows_ is ascending, so a record's lowest row becomes its first. Each later row
            // is paired with that first row.
            const auto [first, added] = first_rows.try_emplace(noted.record, noted.row);
            if (!added) {
                others.emplace_back(noted.row, first->second);
            }
        }
    }
    if (!others.empty()) {
        table_.mark_other_names(others);
    }
}

// The volume's first records and all of $Extend; files found in $Extend
// were taken as the rows were placed. Those kept wholly inside their
// records take no clusters of their own and are left out.
void TableAssembly::collect_metafiles() {
    std::vector<Metafile> own;
    for (std::uint32_t r = 0; r < kFirstUserRecord; ++r) {
        const OwnRecord& record = own_records_[r];
        // $BadClus is skipped, as its space spans the volume, and so are records without a listed
        // name.
        if (record.used && record.allocated > 0 && r != kBadClusters && !record.name.empty()) {
            own.push_back({record.name, record.allocated, unix_seconds_of_ticks(record.modified)});
        }
    }
    for (std::uint32_t n = 0; n < folder_names_.size(); ++n) {
        const std::uint32_t record = folder_names_[n].record;
        const Folder& listed = folders_.at(record);
        // Folders inside the metafile trees beyond the first records are counted once, through
        // their primary name.
        if (record >= kFirstUserRecord && (listed.flags & kMetafile) != 0 && listed.allocated > 0 &&
            listed.primary == n) {
            Metafile& file = own.emplace_back();
            ntfs::to_native(name_of(folder_names_[n]), file.name);
            file.allocated = listed.allocated;
            file.modified = unix_seconds_of_ticks(listed.modified);
        }
    }
    // The files met in metafile folders during place_rows follow the records and folders.
    own.insert(own.end(), std::make_move_iterator(metafiles_.begin()),
               std::make_move_iterator(metafiles_.end()));
    metafiles_ = std::move(own);
}

}  // namespace vantorel
