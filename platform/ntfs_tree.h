#pragma once
// Builds the folder tree of an NTFS volume from the records of its Master
// File Table and hands over the rows a walk of the volume's root would give:
// per folder its files, then its subfolders, each folder before what it
// holds. Pure: records come in, rows go out, no OS calls.
//
// What a walk does, the rows do: names in the DOS namespace (8.3 short
// names) are left out, as listings leave them out; a file with several
// names (hard links) is a row under each; links (reparse points that stand
// for another name) are never entered, and a link to a file is a row with
// its target's size and time; alternate data streams are not part of a
// size. The volume's own files ($MFT, $LogFile, ..., and all of $Extend)
// are no rows: they are summed apart as metafiles.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/native_path.h"
#include "platform/ntfs_record.h"
#include "platform/windows_ticks.h"

namespace vantorel::ntfs {

enum class LinkKind {
    none,     // a file
    link,     // a link to a file of the volume: size and time are the target's
    outside,  // a link whose target the volume alone cannot resolve (an
              // absolute path, another volume): only the system can
};

struct FileFacts {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // 100 ns ticks since 1601
    LinkKind link = LinkKind::none;
    // Bytes of clusters the entry's own record takes (a link's, not its
    // target's); a file kept wholly inside its record takes none.
    std::uint64_t allocated = 0;
    // For a file listed under more than one name: its record, which makes
    // its names one file. Nothing for a file with one name.
    std::optional<std::uint32_t> several_names;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // A folder below `parent`; returns the number rows of it are given.
    virtual std::uint32_t folder(std::uint32_t parent, NativeView name) = 0;
    virtual void file(std::uint32_t folder, NativeView name, const FileFacts& facts) = 0;
};

struct Metafile {
    NativeString name;
    std::uint64_t allocated = 0;  // bytes of clusters it takes
    std::uint64_t modified = 0;
};

class Tree {
public:
    // `absolute_links_from_root`: a link to an absolute path on a drive
    // ("\??\X:\...") is resolved from the volume's root, as for an
    // image that is no drive of the system; otherwise it is left to the
    // system (LinkKind::outside).
    Tree(std::uint64_t record_count, bool absolute_links_from_root);

    // Takes in record `number`, in any order; extension records are merged
    // into their base record.
    void add(std::uint64_t number, const ParsedRecord& record);

    // Hands `sink` the rows below the root folder, which the sink knows as
    // `root`. Returns the number of file rows.
    std::size_t emit(std::uint32_t root, RowSink& sink);

    // The volume's own files, each with the clusters it takes.
    std::vector<Metafile> metafiles();

private:
    struct Node {
        std::uint64_t size = 0;
        std::uint64_t modified = 0;
        // Clusters taken, in 512-byte units; kLargeAllocation: in large_allocations_.
        std::uint32_t allocated = 0;
        std::uint16_t sequence = 0;
        std::uint8_t flags = 0;
    };
    struct Entry {
        std::uint32_t record;
        std::uint32_t parent;
        std::uint32_t start;  // in chars_
        std::uint16_t length;
        std::uint16_t parent_sequence;
    };
    struct LinkTarget {
        std::uint32_t record;
        bool relative;
        std::u16string target;
    };
    struct Allocation {
        std::uint32_t record;
        std::uint64_t bytes;
    };

    std::u16string_view name_of(const Entry& entry) const {
        return {chars_.data() + entry.start, entry.length};
    }
    bool is_folder(std::uint32_t record) const;
    void index_children();
    std::uint32_t primary_entry(std::uint32_t folder) const;
    void mark_metafiles();
    FileFacts facts_of(const Entry& entry) const;
    std::uint32_t find_child(std::uint32_t folder, std::u16string_view name) const;
    std::int64_t resolve_link(std::uint32_t record, int depth) const;
    void add_allocated(std::uint32_t record, std::uint64_t bytes);
    std::uint64_t allocated_of(std::uint32_t record) const;

    std::vector<Node> nodes_;
    std::vector<Entry> entries_;
    std::vector<char16_t> chars_;
    std::vector<LinkTarget> links_;
    std::vector<Allocation> allocations_;
    std::vector<Allocation> large_allocations_;  // files of 2 TiB or more, by record

    // Filled by index_children: the entries of each folder, sorted by name.
    std::vector<std::uint32_t> first_child_;  // per record, into children_; one past the end
    std::vector<std::uint32_t> children_;     // entry positions
    std::vector<std::uint32_t> primary_;      // per record, its first counted entry
    bool indexed_ = false;
    bool absolute_from_root_ = false;
};

using vantorel::unix_seconds_of_ticks;

}  // namespace vantorel::ntfs
