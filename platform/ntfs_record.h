#pragma once
// One record of an NTFS Master File Table, parsed. Pure: no OS calls, and
// every offset the record gives is checked before it is read.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantorel::ntfs {

inline constexpr std::uint32_t kRootRecord = 5;
inline constexpr std::uint32_t kExtendRecord = 11;     // the folder of the newer metafiles
inline constexpr std::uint32_t kFirstUserRecord = 16;  // below it: the volume's own files

// A reference to a record: its number (48 bits) and sequence number.
struct RecordRef {
    std::uint64_t record = 0;
    std::uint16_t sequence = 0;
};

enum class NameSpace : std::uint8_t { posix = 0, win32 = 1, dos = 2, win32_and_dos = 3 };

struct FileName {
    RecordRef parent;
    NameSpace space = NameSpace::posix;
    std::uint32_t start = 0;  // in ParsedRecord::name_chars
    std::uint16_t length = 0;
};

// A run of clusters of a non-resident attribute; `lcn` < 0 for a sparse run.
struct Run {
    std::uint64_t vcn = 0;
    std::int64_t lcn = 0;
    std::uint64_t length = 0;
};

// A piece of an unnamed $DATA (or of an attribute list) kept outside the
// record: the clusters it maps, from `first_vcn`.
struct DataSegment {
    std::uint64_t first_vcn = 0;
    std::uint64_t last_vcn = 0;
    std::vector<Run> runs;
};

// An entry of an attribute list: where one attribute (or one segment of
// it) lives.
struct ListEntry {
    std::uint32_t type = 0;
    bool named = false;
    std::uint64_t first_vcn = 0;
    RecordRef holder;
};

struct ParsedRecord {
    std::uint16_t sequence = 0;
    // An extension record holds attributes of the base record it names. A
    // base record's reference is all zero; an extension of $MFT names
    // record 0 with a sequence number.
    bool extension = false;
    RecordRef base;
    bool in_use = false;
    bool directory = false;

    bool has_standard_info = false;
    std::uint64_t modified = 0;    // 100 ns ticks since 1601, from $STANDARD_INFORMATION
    std::uint32_t attributes = 0;  // the file's attribute bits

    // The unnamed $DATA, when its first segment (or all of it) is here.
    bool has_size = false;
    std::uint64_t size = 0;
    // Bytes of clusters taken by the record's non-resident attributes.
    std::uint64_t allocated = 0;

    bool has_reparse = false;
    std::uint32_t reparse_tag = 0;  // from $REPARSE_POINT, or a name's copy
    // A symbolic link's target, as stored; `link_relative` per its flag.
    std::uint32_t link_start = 0;
    std::uint16_t link_length = 0;
    bool link_relative = false;

    std::vector<FileName> names;       // every $FILE_NAME, DOS ones included
    std::vector<char16_t> name_chars;  // the names' and the link target's characters

    // Only with `ParseOptions::keep_runs`:
    std::vector<DataSegment> data_segments;  // of the unnamed $DATA
    bool has_list = false;
    std::vector<std::uint8_t> resident_list;  // a resident attribute list's bytes
    DataSegment list_runs;                    // a non-resident one's clusters
    std::uint64_t list_size = 0;

    std::u16string_view name(const FileName& name) const {
        return {name_chars.data() + name.start, name.length};
    }
    std::u16string_view link_target() const {
        return {name_chars.data() + link_start, link_length};
    }
};

struct ParseOptions {
    std::uint32_t cluster_size = 4096;
    bool keep_runs = false;  // decode the runs of $DATA and of the attribute list
};

enum class RecordRead {
    parsed,
    empty,    // not a file record (never used, or zeroed)
    damaged,  // a file record whose fixups or layout do not hold
};

// Applies the update-sequence fixups to a record read from disk: the last
// two bytes of every 512-byte stride are checked against the sequence
// number and replaced by the saved bytes. False when the record is not
// whole (a write torn part-way, or not a record at all).
bool apply_fixups(std::span<std::uint8_t> record);

// Parses a record whose fixups have been applied. `out` is reused: its
// buffers keep their capacity from one record to the next.
RecordRead parse_record(std::span<const std::uint8_t> record, const ParseOptions& options,
                        ParsedRecord& out);

// Reads the mapping pairs of a non-resident attribute, from `first_vcn`.
// False when they are malformed or run past `bytes`.
bool decode_runs(std::span<const std::uint8_t> bytes, std::uint64_t first_vcn,
                 std::vector<Run>& out);

// The entries of an attribute list's bytes; false when malformed.
bool parse_attribute_list(std::span<const std::uint8_t> bytes, std::vector<ListEntry>& out);

// Reparse tags that stand for another name (symbolic links, junctions and
// the other name surrogates): such an entry is a link, never entered.
constexpr bool is_link_tag(std::uint32_t tag) {
    constexpr std::uint32_t kNameSurrogate = 0x20000000;
    return (tag & kNameSurrogate) != 0;
}

inline constexpr std::uint32_t kSymlinkTag = 0xA000000C;
inline constexpr std::uint32_t kMountPointTag = 0xA0000003;
inline constexpr std::uint32_t kReparsePointAttribute = 0x400;

}  // namespace vantorel::ntfs
