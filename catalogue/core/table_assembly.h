#pragma once
// Builds the catalogue's table of an NTFS volume from the records of its
// Master File Table as they stream in, with the rows a walk of the
// volume's root would give: per folder its files, then its subfolders,
// each folder before what it holds.
//
// A file's rows go into the table the moment its record is read, so the
// table is all that grows with the volume: folders are kept apart (they are
// few) and, once the last record is in, numbered from the root down; each
// file then gets its folder, rows whose folder is no folder of the walk are
// dropped, and the rest are put in the walk's order.
//
// What a walk does, the rows do: names in the DOS namespace (8.3 short
// names) are left out, as listings leave them out; a file with several
// names (hard links) is a row under each, its space counted at the first;
// links (reparse points that stand for another name) are never entered, and
// a link to a file is a row with its target's size and time; alternate data
// streams are not part of a size. The volume's own files ($MFT, $LogFile,
// ..., and all of $Extend) are no rows: they are handed over as metafiles.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/core/file_table.h"
#include "platform/native_path.h"
#include "platform/ntfs_record.h"

namespace vantorel {

struct Metafile {
    NativeString name;
    std::uint64_t allocated = 0;  // bytes of clusters it takes
    std::int64_t modified = 0;    // seconds since the epoch
};

struct LinkedFile {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
};

// What only the system can answer, for a volume that is one of its drives.
class VolumeSystem {
public:
    virtual ~VolumeSystem() = default;
    // A file of the program's own, left out of the rows, at `path`.
    virtual void own_file(const NativeString& path) = 0;
    // What a link the volume alone cannot resolve (an absolute target,
    // another volume) leads to; nothing when that is no file.
    virtual std::optional<LinkedFile> follow(const NativeString& path) = 0;
};

class TableAssembly {
public:
    // The rows go into `table`, below `root`, a folder of it.
    // `absolute_links_from_root`: a link to an absolute path on a drive
    // ("\??\X:\...") is resolved from the volume's root, as for an image
    // that is no drive of the system; otherwise it is left to the system.
    TableAssembly(std::uint64_t record_count, bool absolute_links_from_root,
                  FileTableBuilder& table, std::uint32_t root);

    // Takes in record `number`, in any order; extension records are merged
    // into their base record.
    void add(std::uint64_t number, const ntfs::ParsedRecord& record);

    // Once every record is in: numbers the folders, places and orders the
    // rows and resolves links. Returns the number of file rows.
    std::size_t finish(VolumeSystem& system);

    // After `finish`: the volume's own files, each with the clusters it
    // takes.
    const std::vector<Metafile>& metafiles() const { return metafiles_; }

private:
    struct Folder {
        std::uint64_t allocated = 0;
        std::uint64_t modified = 0;  // 100 ns ticks since 1601
        std::uint32_t id;            // in the table, once entered
        std::uint32_t rank;          // where its rows go, once entered
        std::uint32_t primary;       // its first valid name, in folder_names_
        std::uint16_t sequence = 0;
        std::uint8_t flags = 0;
    };
    struct FolderName {
        std::uint32_t record;
        std::uint32_t parent;
        std::uint32_t start;  // in folder_chars_
        std::uint16_t length;
        std::uint16_t parent_sequence;
    };
    // A folder as a file's name gives it: its record and sequence number.
    struct Slot {
        std::uint32_t record;
        std::uint16_t sequence;
    };
    struct NotedRow {
        std::uint32_t row;
        std::uint32_t record;
        bool several_names;  // the file has other rows: the space goes to its first
    };
    struct LinkTarget {
        std::uint32_t record;
        bool relative;
        std::u16string target;
    };
    struct OwnRecord {  // one of the volume's first records, its own files
        bool used = false;
        std::uint64_t allocated = 0;
        std::uint64_t modified = 0;
        NativeString name;
    };
    struct Pending {  // a record whose attributes are spread over several
        std::optional<ntfs::ParsedRecord> base;
        std::vector<ntfs::ParsedRecord> extensions;
    };
    // A child found by name: a folder (by record) or a file row.
    struct Child {
        std::uint32_t folder;
        std::uint32_t row;
    };

    void take(std::uint32_t number, const ntfs::ParsedRecord& record);
    void take_folder(std::uint32_t number, const ntfs::ParsedRecord& record);
    std::uint32_t slot_of(const ntfs::RecordRef& parent);
    void merge_pending();
    std::u16string_view name_of(const FolderName& name) const {
        return {folder_chars_.data() + name.start, name.length};
    }
    void index_folders();
    void mark_metafiles();
    void number_folders();
    void place_rows(VolumeSystem& system);
    void order_rows();
    void resolve_links(VolumeSystem& system);
    void mark_other_names();
    void collect_metafiles();
    void keep_rows(const std::vector<bool>& keep);
    const NotedRow* noted_row(std::uint32_t row) const;
    std::span<const std::uint32_t> subfolders(std::uint32_t folder) const;
    std::optional<Child> find_child(std::uint32_t folder, std::u16string_view name) const;
    std::int64_t resolve_link(std::uint32_t row, int hops) const;
    Folder* folder(std::uint32_t record);
    const Folder* folder(std::uint32_t record) const;

    std::uint64_t record_count_;
    bool absolute_from_root_;
    FileTableBuilder& table_;
    std::uint32_t root_;

    // The rows whose record is asked for later: links and the names of
    // files with several, by row.
    std::vector<NotedRow> noted_rows_;
    std::vector<LinkTarget> links_;
    std::unordered_map<std::uint32_t, Pending> pending_;
    std::array<OwnRecord, ntfs::kFirstUserRecord> own_records_;

    std::unordered_map<std::uint32_t, Folder> folders_;
    std::vector<FolderName> folder_names_;
    std::vector<char16_t> folder_chars_;
    std::vector<std::uint32_t> children_;      // valid folder names, by parent, then name
    std::vector<std::uint32_t> record_of_id_;  // per table folder: its record
    std::vector<std::uint32_t> first_row_;     // per rank: its first row, once ordered

    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, std::uint32_t> slot_numbers_;
    std::uint64_t last_slot_key_ = UINT64_MAX;
    std::uint32_t last_slot_ = 0;

    std::vector<Metafile> metafiles_;
    NativeString name_;  // reused for each name's native form
};

}  // namespace vantorel
