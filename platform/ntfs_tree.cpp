/*
 * Builds a folder tree from parsed MFT records and walks it into rows. add folds each record,
 * extensions included, into the Node of its owner. It queues every non-DOS listable name as an
 * Entry, with its characters in a shared pool, and notes symbolic link targets and metafile
 * allocations. emit and metafiles first run index_children, which groups valid entries into sorted
 * ranges by parent and picks each file's primary name, then mark_metafiles. emit walks depth first
 * from the root, giving each folder's files before its subfolders and resolving links inside the
 * volume. An add after indexing clears the index, so the next walk rebuilds it.
 */
#include "platform/ntfs_tree.h"

#include "platform/dot_names.h"

#include <algorithm>

namespace vantorel::ntfs {
namespace {

// Node flag bits; kEntered is set during emit so that no folder is walked twice.
constexpr std::uint8_t kUsed = 0x01;
constexpr std::uint8_t kDirectory = 0x02;
constexpr std::uint8_t kLink = 0x04;
constexpr std::uint8_t kMetafile = 0x08;
constexpr std::uint8_t kEntered = 0x10;
constexpr std::uint8_t kSeveralNames = 0x20;  // a file listed under more than one name

// Node::allocated counts 512-byte units in 32 bits; kLargeAllocation marks a node whose total has
// moved to large_allocations_.
constexpr std::uint64_t kAllocationUnit = 512;
constexpr std::uint32_t kLargeAllocation = UINT32_MAX;

// A damaged record may claim any size: sums stop at the largest.
std::uint64_t sum_capped(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// Marks an unset primary entry and a failed child lookup.
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint32_t kBadClusters = 8;  // $BadClus: its $Bad stream spans the whole volume
constexpr std::uint32_t kSystemAttribute = 0x4;
constexpr int kLinkHops = 32;  // as the system's own limit on chained links

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A name a listing could give and a path could hold: not empty, not "." or
// "..", without separators or NUL. Off Windows it must also be valid
// UTF-16, which the system's names are made from.
bool listable(std::u16string_view name) {
    if (name.empty() || is_dot_or_dot_dot(name)) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == 0 || c == u'/' || c == static_cast<char16_t>(kPathSeparator)) {
            return false;
        }
#ifndef _WIN32
        if (is_high_surrogate(c)) {
            if (i + 1 == name.size() || !is_low_surrogate(name[i + 1])) {
                return false;
            }
            ++i;
        } else if (is_low_surrogate(c)) {
            return false;
        }
#endif
    }
    return true;
}

// The native form of a checked name.
void to_native(std::u16string_view name, NativeString& out) {
    out.clear();
#ifdef _WIN32
    out.assign(name.begin(), name.end());
#else
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (is_high_surrogate(name[i])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        }
        // UTF-8 by code point range: 0xE9 becomes C3 A9, and code points above 0xFFFF take four
        // bytes.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
#endif
}

char16_t folded(char16_t c) {
    // Folds ASCII letters only; other characters compare by their code units.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

// Close to the order NTFS lists a folder in (upper-cased names), and a
// total order all the same.
bool listed_before(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return folded(a[i]) < folded(b[i]);
        }
    }
    // Equal folded prefixes put the shorter name first; same-length names that fold alike fall
    // back to exact comparison, so "ABC" comes before "abc".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool same_folded(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

}  // namespace

// One Node per record number, indexed by it.
Tree::Tree(std::uint64_t record_count, bool absolute_links_from_root)
    : nodes_(record_count), absolute_from_root_(absolute_links_from_root) {}

void Tree::add(std::uint64_t number, const ParsedRecord& record) {
    // Free records and numbers past the table are ignored, and so is an extension whose base lies
    // past it.
    if (!record.in_use || number >= nodes_.size()) {
        return;
    }
    const bool extension = record.extension;
    const std::uint64_t owner = extension ? record.base.record : number;
    if (owner >= nodes_.size()) {
        return;
    }
    const auto id = static_cast<std::uint32_t>(owner);
    Node& node = nodes_[id];
    // Only the base record sets sequence, flags and time; an extension may still bring names, size
    // and allocation for it.
    if (!extension) {
        node.sequence = record.sequence;
        node.flags |= kUsed | (record.directory ? kDirectory : 0);
        node.modified = record.modified;
    }
    // The last record holding the unnamed stream's first segment sets the size.
    if (record.has_size) {
        node.size = record.size;
    }
    // is_link_tag covers every name surrogate, but only symbolic links with a stored target are
    // queued; the others, such as junctions, stay links that resolve_link reports as outside.
    if (is_link_tag(record.reparse_tag)) {
        node.flags |= kLink;
        if (record.reparse_tag == kSymlinkTag && record.link_length > 0) {
            const std::u16string_view target = record.link_target();
            links_.push_back({id, record.link_relative, std::u16string(target)});
        }
    }
    // Every record's allocation counts toward its owner; extensions, records below 16 and
    // system-flagged files are also listed separately for metafiles().
    add_allocated(id, record.allocated);
    if (record.allocated > 0 &&
        (extension || owner < kFirstUserRecord || (record.attributes & kSystemAttribute) != 0)) {
        allocations_.push_back({id, record.allocated});
    }
    for (const FileName& name : record.names) {
        const std::u16string_view text = record.name(name);
        // DOS names repeat a long name in short form, so they give no entry, and neither do names
        // that cannot be listed. Each entry keeps its parent's sequence for index_children.
        if (name.space == NameSpace::dos || name.parent.record >= nodes_.size() ||
            !listable(text)) {
            continue;
        }
        entries_.push_back({id, static_cast<std::uint32_t>(name.parent.record),
                            static_cast<std::uint32_t>(chars_.size()), name.length,
                            name.parent.sequence});
        chars_.insert(chars_.end(), text.begin(), text.end());
    }
    indexed_ = false;
}

bool Tree::is_folder(std::uint32_t record) const {
    return (nodes_[record].flags & (kUsed | kDirectory)) == (kUsed | kDirectory);
}

// Groups the entries by folder: an entry counts when its file is in use
// and its folder is in use, a folder, and the same one (by sequence number)
// that the name was given in.
void Tree::index_children() {
    if (indexed_) {
        return;
    }
    const std::size_t count = nodes_.size();
    const auto valid = [&](const Entry& entry) {
        const Node& parent = nodes_[entry.parent];
        return (nodes_[entry.record].flags & kUsed) != 0 && entry.record != entry.parent &&
               is_folder(entry.parent) &&
               (entry.parent_sequence == 0 || entry.parent_sequence == parent.sequence);
    };
    // A counting sort: first_child_[p + 1] counts p's valid entries, and the prefix sum makes
    // [first_child_[p], first_child_[p + 1]) p's range in children_. Counts 2, 0, 3 give offsets
    // 0, 2, 2, 5.
    first_child_.assign(count + 1, 0);
    for (const Entry& entry : entries_) {
        if (valid(entry)) {
            ++first_child_[entry.parent + 1];
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        first_child_[i + 1] += first_child_[i];
    }
    children_.assign(first_child_[count], 0);
    // next starts at each range's beginning and advances as entries are placed.
    std::vector<std::uint32_t> next(first_child_.begin(), first_child_.end() - 1);
    primary_.assign(count, kNone);
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
        if (valid(entries_[e])) {
            children_[next[entries_[e].parent]++] = e;
            // The first valid entry in entries_ order becomes the primary; any further one flags
            // kSeveralNames.
            if (primary_[entries_[e].record] == kNone) {
                primary_[entries_[e].record] = e;
            } else {
                nodes_[entries_[e].record].flags |= kSeveralNames;
            }
        }
    }
    // Sorted by record so that resolve_link can binary-search it.
    std::sort(links_.begin(), links_.end(),
              [](const LinkTarget& a, const LinkTarget& b) { return a.record < b.record; });
    // Each folder's range is sorted by listed_before, which gives emit its order.
    for (std::size_t folder = 0; folder < count; ++folder) {
        std::sort(children_.begin() + first_child_[folder],
                  children_.begin() + first_child_[folder + 1],
                  [&](std::uint32_t a, std::uint32_t b) {
                      return listed_before(name_of(entries_[a]), name_of(entries_[b]));
                  });
    }
    indexed_ = true;
}

// The one name a folder is entered by: folders have a single name, and a
// second one (a damaged volume) must not make the walk enter it twice.
std::uint32_t Tree::primary_entry(std::uint32_t folder) const {
    return primary_[folder];
}

void Tree::mark_metafiles() {
    // Every record below 16 except the root is a metafile, and then everything reachable under
    // $Extend is too; the walk reads child ranges, so index_children must run first.
    for (std::uint32_t r = 0; r < std::min<std::size_t>(kFirstUserRecord, nodes_.size()); ++r) {
        if (r != kRootRecord) {
            nodes_[r].flags |= kMetafile;
        }
    }
    if (nodes_.size() <= kExtendRecord || !is_folder(kExtendRecord)) {
        return;
    }
    // A stack of folders; a child already marked is skipped, so no folder is pushed twice.
    std::vector<std::uint32_t> pending{kExtendRecord};
    while (!pending.empty()) {
        const std::uint32_t folder = pending.back();
        pending.pop_back();
        for (std::uint32_t k = first_child_[folder]; k < first_child_[folder + 1]; ++k) {
            Node& child = nodes_[entries_[children_[k]].record];
            if ((child.flags & kMetafile) == 0) {
                child.flags |= kMetafile;
                if (is_folder(entries_[children_[k]].record)) {
                    pending.push_back(entries_[children_[k]].record);
                }
            }
        }
    }
}

std::uint32_t Tree::find_child(std::uint32_t folder, std::u16string_view name) const {
    // An exact match wins; otherwise the first name equal after ASCII folding, in listing order.
    std::uint32_t loose = kNone;
    for (std::uint32_t k = first_child_[folder]; k < first_child_[folder + 1]; ++k) {
        const std::u16string_view candidate = name_of(entries_[children_[k]]);
        if (candidate == name) {
            return children_[k];
        }
        if (loose == kNone && same_folded(candidate, name)) {
            loose = children_[k];
        }
    }
    return loose;
}

// Follows a link to a file within the volume. Returns the record of the
// file it ends at, -1 when only the system can resolve it (an absolute
// target, a path through another link) and -2 when it leads nowhere or to
// a folder: such a link is no file row.
std::int64_t Tree::resolve_link(std::uint32_t entry_index, int hops) const {
    const Entry& entry = entries_[entry_index];
    // A link with no stored target, such as a junction, cannot be followed here.
    const auto link = std::lower_bound(
        links_.begin(), links_.end(), entry.record,
        [](const LinkTarget& l, std::uint32_t record) { return l.record < record; });
    if (link == links_.end() || link->record != entry.record) {
        return -1;
    }
    // A chain past 32 hops counts as leading nowhere.
    if (hops > kLinkHops) {
        return -2;
    }
    std::uint32_t folder = entry.parent;
    std::u16string_view target = link->target;
    if (!link->relative) {
        // "\??\X:\..." taken as this volume's own drive, as ntfs-3g
        // does, when the volume is an image and no drive of the system.
        constexpr std::u16string_view kPrefix = u"\\??\\";
        if (!absolute_from_root_ || !target.starts_with(kPrefix) || target.size() < 7 ||
            target[5] != u':' || target[6] != u'\\') {
            return -1;
        }
        target.remove_prefix(7);
        folder = kRootRecord;
    }
    std::uint32_t found = kNone;
    // Splits on backslashes; at <= size lets a trailing empty part through, and the loop ends once
    // at passes the end.
    for (std::size_t at = 0; at <= target.size();) {
        const std::size_t end = std::min(target.find(u'\\', at), target.size());
        const std::u16string_view part = target.substr(at, end - at);
        at = end + 1;
        // A name must be a folder only when another part follows, so the last part may be a file.
        if (found != kNone) {  // a name before this part must be a folder
            const std::uint32_t record = entries_[found].record;
            if ((nodes_[record].flags & kLink) != 0) {
                return -1;
            }
            if (!is_folder(record)) {
                return -2;
            }
            folder = record;
            found = kNone;
        }
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            const std::uint32_t own = primary_entry(folder);
            // ".." at the root, or from a folder without a primary name, stays where it is.
            folder = folder == kRootRecord || own == kNone ? folder : entries_[own].parent;
            continue;
        }
        found = find_child(folder, part);
        if (found == kNone) {
            return -2;
        }
    }
    if (found == kNone) {
        return -2;  // ends at a folder
    }
    const std::uint32_t record = entries_[found].record;
    // A link to a folder gives no file row.
    if (is_folder(record)) {
        return -2;
    }
    // The chain continues from the entry found, with one more hop.
    if ((nodes_[record].flags & kLink) != 0) {
        return resolve_link(found, hops + 1);
    }
    return record;
}

std::size_t Tree::emit(std::uint32_t root, RowSink& sink) {
    // Both must run before the walk: they build the child ranges and the metafile flags that it
    // reads.
    index_children();
    mark_metafiles();
    if (nodes_.size() <= kRootRecord || !is_folder(kRootRecord)) {
        return 0;
    }
    std::size_t files = 0;
    NativeString name;
    // Pairs of a record and the sink's id for that folder; root is the id the caller gives the
    // volume's root.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending{{kRootRecord, root}};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> level;
    nodes_[kRootRecord].flags |= kEntered;
    while (!pending.empty()) {
        const auto [folder, id] = pending.back();
        pending.pop_back();
        const auto first = children_.begin() + first_child_[folder];
        const auto last = children_.begin() + first_child_[folder + 1];
        for (auto k = first; k != last; ++k) {
            const Entry& entry = entries_[*k];
            const Node& node = nodes_[entry.record];
            // The first pass gives files only; folders wait for the second pass.
            if ((node.flags & (kMetafile | kDirectory)) != 0) {
                continue;
            }
            FileFacts facts{node.size, node.modified, LinkKind::none, allocated_of(entry.record)};
            if ((node.flags & kSeveralNames) != 0) {
                // The record number goes with every row of a file that has several names.
                facts.several_names = entry.record;
            }
            if ((node.flags & kLink) != 0) {
                // A link leading nowhere or to a folder gives no row. One resolved inside the
                // volume reports its target's size and time; an unresolved one keeps its own.
                const std::int64_t target = resolve_link(*k, 0);
                if (target == -2) {
                    continue;
                }
                facts.link = target == -1 ? LinkKind::outside : LinkKind::link;
                if (target >= 0) {
                    facts.size = nodes_[target].size;
                    facts.modified = nodes_[target].modified;
                }
            }
            to_native(name_of(entry), name);
            sink.file(id, name, facts);
            ++files;
        }
        level.clear();
        for (auto k = first; k != last; ++k) {
            Node& node = nodes_[entries_[*k].record];
            // Links to folders are never entered; nor is a folder twice.
            if ((node.flags & (kMetafile | kLink | kEntered)) != 0 ||
                !is_folder(entries_[*k].record)) {
                continue;
            }
            // Marked when queued, so a second name for the same folder cannot queue it again.
            node.flags |= kEntered;
            to_native(name_of(entries_[*k]), name);
            level.emplace_back(entries_[*k].record, sink.folder(id, name));
        }
        // Reversed onto the stack, so the folders are popped, and their contents given, in listing
        // order.
        pending.insert(pending.end(), level.rbegin(), level.rend());
    }
    return files;
}

// Records add up in 512-byte units, the cluster size's least; the rare
// file of 2 TiB or more is kept apart at full width.
void Tree::add_allocated(std::uint32_t record, std::uint64_t bytes) {
    if (bytes == 0) {
        return;
    }
    Node& node = nodes_[record];
    // Rounds up to whole units: 1000 bytes add 2 units, and so do 1024 bytes.
    const std::uint64_t units = node.allocated + (bytes + kAllocationUnit - 1) / kAllocationUnit;
    // Once the units would reach UINT32_MAX, the total moves to large_allocations_ in bytes,
    // starting from the units so far converted back to bytes.
    if (node.allocated != kLargeAllocation && units < kLargeAllocation) {
        node.allocated = static_cast<std::uint32_t>(units);
        return;
    }
    const auto large = std::find_if(large_allocations_.begin(), large_allocations_.end(),
                                    [&](const Allocation& a) { return a.record == record; });
    if (large != large_allocations_.end()) {
        large->bytes = sum_capped(large->bytes, bytes);
    } else {
        large_allocations_.push_back({record, sum_capped(node.allocated * kAllocationUnit, bytes)});
        node.allocated = kLargeAllocation;
    }
}

std::uint64_t Tree::allocated_of(std::uint32_t record) const {
    const Node& node = nodes_[record];
    if (node.allocated != kLargeAllocation) {
        return node.allocated * kAllocationUnit;
    }
    const auto large = std::find_if(large_allocations_.begin(), large_allocations_.end(),
                                    [&](const Allocation& a) { return a.record == record; });
    // A node marked large always has an entry here, pushed when the mark was set.
    return large->bytes;
}

std::vector<Metafile> Tree::metafiles() {
    index_children();
    mark_metafiles();
    std::vector<std::uint64_t> allocated;
    for (const Allocation& a : allocations_) {
        // $BadClus is left out; the remaining allocations are summed by record number.
        if ((nodes_[a.record].flags & kMetafile) != 0 && a.record != kBadClusters) {
            if (allocated.size() <= a.record) {
                allocated.resize(a.record + 1);
            }
            allocated[a.record] += a.bytes;
        }
    }
    // Those kept wholly inside their records take no clusters of their own.
    std::vector<Metafile> files;
    // Each metafile is named once, by its first entry in entries_ order; a record without any
    // entry gets no row.
    std::vector<bool> named(allocated.size());
    for (const Entry& entry : entries_) {
        const std::uint32_t r = entry.record;
        if (r < allocated.size() && allocated[r] > 0 && !named[r]) {
            named[r] = true;
            Metafile& file = files.emplace_back();
            to_native(name_of(entry), file.name);
            file.allocated = allocated[r];
            file.modified = nodes_[r].modified;
        }
    }
    return files;
}

}  // namespace vantorel::ntfs
