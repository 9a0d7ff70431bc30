/*
 * Decodes one Master File Table record once its update-sequence fixups are restored. parse_record
 * checks the header and signature, then walks the attribute chain. AttributeReader fills a reused
 * ParsedRecord with times, sizes, names and reparse data, and with the data runs and attribute
 * list under keep_runs. decode_runs turns mapping pairs into absolute cluster runs, and
 * parse_attribute_list splits a list into entries. Each offset taken from the record is checked
 * with holds before it is read, and a check that fails marks the record damaged.
 */
#include "platform/ntfs_record.h"

#include <cstring>

#include "platform/ntfs_bytes.h"

namespace vantorel::ntfs {
namespace {

constexpr std::uint32_t kStandardInformation = 0x10;
constexpr std::uint32_t kAttributeList = 0x20;
constexpr std::uint32_t kFileNameAttribute = 0x30;
constexpr std::uint32_t kData = 0x80;
constexpr std::uint32_t kReparsePoint = 0xC0;
constexpr std::uint32_t kEndOfAttributes = 0xFFFFFFFF;

constexpr std::size_t kStride = 512;  // the fixups' unit, whatever the sector size
constexpr std::size_t kHeaderSize = 0x30;
constexpr std::uint16_t kInUse = 0x01;
constexpr std::uint16_t kDirectory = 0x02;
constexpr std::uint16_t kCompressed = 0x0001;
constexpr std::uint16_t kSparse = 0x8000;
constexpr std::uint32_t kRelativeLink = 0x01;

// The low 48 bits are the record number and the top 16 the sequence: 0x0005000000000005 gives
// record 5, sequence 5.
RecordRef reference(std::uint64_t value) {
    return {value & 0xFFFFFFFFFFFFULL, static_cast<std::uint16_t>(value >> 48)};
}

// Keeps the allocated total at UINT64_MAX instead of wrapping when a damaged record claims huge
// sizes.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// Copies `count` UTF-16 units at `offset` of `bytes` (checked by the caller)
// into the record's character pool; returns where they start.
std::uint32_t keep_chars(const Bytes& bytes, std::size_t offset, std::size_t count,
                         ParsedRecord& out) {
    // Names and the link target share one pool, so each FileName holds only a start index and a
    // length.
    const auto start = static_cast<std::uint32_t>(out.name_chars.size());
    for (std::size_t i = 0; i < count; ++i) {
        out.name_chars.push_back(static_cast<char16_t>(bytes.u16(offset + 2 * i)));
    }
    return start;
}

class AttributeReader {
public:
    AttributeReader(const ParseOptions& options, ParsedRecord& out)
        : options_(options), out_(out) {}

    // False when the attribute's layout does not hold.
    bool read(const Bytes& attribute) {
        // Byte 8 is the non-resident flag, byte 9 the name length in UTF-16 units and 0x0A the
        // name's offset; the name must fit even though only its presence is used.
        const std::uint32_t type = attribute.u32(0);
        const bool resident = attribute.u8(8) == 0;
        const std::uint8_t name_length = attribute.u8(9);
        if (!attribute.holds(attribute.u16(0x0A), std::size_t{name_length} * 2)) {
            return false;
        }
        if (resident) {
            // A resident header is 0x18 bytes, ending with the value's length at 0x10 and its
            // offset at 0x14.
            if (!attribute.holds(0, 0x18)) {
                return false;
            }
            const std::uint32_t length = attribute.u32(0x10);
            const std::uint16_t offset = attribute.u16(0x14);
            if (!attribute.holds(offset, length)) {
                return false;
            }
            return read_resident(type, name_length != 0, attribute.part(offset, length));
        }
        // A non-resident header must reach 0x40 to cover the VCN range, the runs offset and the
        // sizes read below.
        if (!attribute.holds(0, 0x40)) {
            return false;
        }
        return read_non_resident(type, name_length != 0, attribute);
    }

private:
    bool read_resident(std::uint32_t type, bool named, const Bytes& value) {
        switch (type) {
            case kStandardInformation:
                // 0x24 bytes reach the attribute bits at 0x20; the modified time is the 64-bit
                // value at 0x08.
                if (value.size() < 0x24) {
                    return false;
                }
                out_.has_standard_info = true;
                out_.modified = value.u64(0x08);
                out_.attributes = value.u32(0x20);
                return true;
            case kFileNameAttribute:
                return read_file_name(value);
            case kData:
                // Only the unnamed stream gives the file's size; named streams are accepted but
                // leave no trace.
                if (!named) {
                    out_.has_size = true;
                    out_.size = value.size();
                }
                return true;
            case kReparsePoint:
                return read_reparse_point(value);
            case kAttributeList:
                // The list's bytes are copied only under keep_runs; otherwise only its presence
                // and size are kept.
                out_.has_list = true;
                out_.list_size = value.size();
                if (options_.keep_runs) {
                    out_.resident_list.assign(value.data(), value.data() + value.size());
                }
                return true;
            default:
                return true;
        }
    }

    bool read_non_resident(std::uint32_t type, bool named, const Bytes& attribute) {
        const std::uint16_t flags = attribute.u16(0x0C);
        const std::uint64_t first_vcn = attribute.u64(0x10);
        const std::uint64_t last_vcn = attribute.u64(0x18);
        const std::uint16_t runs_at = attribute.u16(0x20);
        // The attribute's header holds the sizes only in its first segment.
        if (first_vcn == 0) {
            // The compressed size is there only when the flags say so.
            const bool compact = (flags & (kCompressed | kSparse)) != 0 && attribute.holds(0, 0x48);
            // Compressed or sparse attributes take their size at 0x40 instead of 0x28 when the
            // header reaches that far; each first segment adds to the total.
            out_.allocated = saturating_add(out_.allocated, attribute.u64(compact ? 0x40 : 0x28));
        }
        // runs_at may equal the size, leaving empty mapping pairs, which decode_runs then rejects;
        // first_vcn == last_vcn + 1 allows a segment mapping no clusters.
        if (runs_at > attribute.size() || first_vcn > last_vcn + 1) {
            return false;
        }
        const Bytes runs = attribute.part(runs_at, attribute.size() - runs_at);
        if (type == kData && !named) {
            if (first_vcn == 0) {
                out_.has_size = true;
                // The data size at 0x30 is present only in the first segment; later segments
                // contribute just their runs.
                out_.size = attribute.u64(0x30);
            }
            if (options_.keep_runs) {
                // One DataSegment for each segment of the unnamed $DATA that this record holds.
                DataSegment& segment = out_.data_segments.emplace_back();
                segment.first_vcn = first_vcn;
                segment.last_vcn = last_vcn;
                return decode_runs({runs.data(), runs.size()}, first_vcn, segment.runs);
            }
        } else if (type == kAttributeList) {
            out_.has_list = true;
            out_.list_size = attribute.u64(0x30);
            if (options_.keep_runs) {
                // Only the last non-resident list in the record is kept; its runs are decoded into
                // a freshly reset segment.
                out_.list_runs = {first_vcn, last_vcn, {}};
                return decode_runs({runs.data(), runs.size()}, first_vcn, out_.list_runs.runs);
            }
        } else if (type == kFileNameAttribute || type == kStandardInformation) {
            // These two are never non-resident, so finding one that is marks the record damaged.
            return false;  // always resident
        }
        return true;
    }

    bool read_file_name(const Bytes& value) {
        // 0x42 bytes cover the fixed part: parent reference at 0, file attributes at 0x38, the
        // reparse copy at 0x3C, length at 0x40 and namespace at 0x41.
        if (value.size() < 0x42) {
            return false;
        }
        const std::uint8_t length = value.u8(0x40);
        if (!value.holds(0x42, std::size_t{length} * 2)) {
            return false;
        }
        FileName name;
        name.parent = reference(value.u64(0x00));
        // Only the two low bits are kept, so every value maps onto one of the four enumerators.
        name.space = static_cast<NameSpace>(value.u8(0x41) & 3);
        name.length = length;
        name.start = keep_chars(value, 0x42, length, out_);
        out_.names.push_back(name);
        // A reparse point's tag is copied into its names; the attribute
        // itself may lie outside the record.
        if (!out_.has_reparse && (value.u32(0x38) & kReparsePointAttribute) != 0) {
            // Taken only when no $REPARSE_POINT came earlier; one that comes later overwrites this
            // copy.
            out_.reparse_tag = value.u32(0x3C);
        }
        return true;
    }

    bool read_reparse_point(const Bytes& value) {
        // The tag is the first 32 bits; fewer than 8 bytes cannot hold the header before the
        // symbolic link fields.
        if (value.size() < 8) {
            return false;
        }
        out_.has_reparse = true;
        out_.reparse_tag = value.u32(0);
        // Other tags, junctions among them, keep only the tag; only symbolic links record a
        // target.
        if (out_.reparse_tag != kSymlinkTag) {
            return true;
        }
        // Symbolic link: name offsets and lengths (bytes) relative to the
        // path buffer after the flags.
        constexpr std::size_t kPathBuffer = 20;
        if (value.size() < kPathBuffer) {
            return false;
        }
        // The substitute name's offset and byte length, at 8 and 10; the print name fields after
        // them are not read.
        const std::uint16_t offset = value.u16(8);
        const std::uint16_t length = value.u16(10);
        // An odd byte length cannot hold whole UTF-16 units; with offset 0 and length 24 the
        // target is 12 units starting at byte 20.
        if (length % 2 != 0 || !value.holds(kPathBuffer + offset, length)) {
            return false;
        }
        out_.link_relative = (value.u32(16) & kRelativeLink) != 0;
        out_.link_length = static_cast<std::uint16_t>(length / 2);
        out_.link_start = keep_chars(value, kPathBuffer + offset, length / 2, out_);
        return true;
    }

    const ParseOptions& options_;
    ParsedRecord& out_;
};

// Moves the four vectors out, clears them and moves them back, so the fresh ParsedRecord keeps
// their capacity while every scalar returns to its default.
void reset(ParsedRecord& out) {
    std::vector<FileName> names = std::move(out.names);
    std::vector<char16_t> chars = std::move(out.name_chars);
    std::vector<DataSegment> segments = std::move(out.data_segments);
    std::vector<std::uint8_t> list = std::move(out.resident_list);
    names.clear();
    chars.clear();
    segments.clear();
    list.clear();
    out = ParsedRecord{};
    out.names = std::move(names);
    out.name_chars = std::move(chars);
    out.data_segments = std::move(segments);
    out.resident_list = std::move(list);
}

}  // namespace

bool apply_fixups(std::span<std::uint8_t> record) {
    const Bytes header(record);
    // A record must hold its header and be a whole number of 512-byte strides; a 1024-byte record
    // has two strides and so needs count 3.
    if (record.size() < kHeaderSize || record.size() % kStride != 0) {
        return false;
    }
    const std::uint16_t at = header.u16(0x04);
    const std::uint16_t count = header.u16(0x06);
    // One saved pair per stride, after the sequence number itself, all
    // within the first stride so that fixing one never changes another.
    if (count != record.size() / kStride + 1 || at % 2 != 0 || at < 0x08 ||
        std::size_t{at} + std::size_t{count} * 2 > kStride - 2) {
        return false;
    }
    // at must be even and at least 8, placing the array after the offset and count fields; with
    // count 3 and at 0x30 the array ends at 0x36, far inside the first stride.
    const std::uint16_t sequence = header.u16(at);
    // Every stride's tail is checked before any is restored, so a torn record is left unchanged.
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t end = i * kStride - 2;
        if (header.u16(end) != sequence) {
            return false;
        }
    }
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t end = i * kStride - 2;
        // Array entry i holds the original tail bytes of stride i; in a 1024-byte record, offsets
        // 510 and 1022 are restored.
        record[end] = record[at + 2 * i];
        record[end + 1] = record[at + 2 * i + 1];
    }
    return true;
}

RecordRead parse_record(std::span<const std::uint8_t> bytes, const ParseOptions& options,
                        ParsedRecord& out) {
    // Reset first, so a damaged or empty record never keeps fields from the previous one.
    reset(out);
    const Bytes record(bytes);
    if (!record.holds(0, kHeaderSize)) {
        return RecordRead::damaged;
    }
    if (std::memcmp(record.data(), "FILE", 4) != 0) {
        // BAAD counts as damaged; any other signature, zeros included, counts as empty.
        return std::memcmp(record.data(), "BAAD", 4) == 0 ? RecordRead::damaged : RecordRead::empty;
    }
    const std::uint16_t flags = record.u16(0x16);
    out.sequence = record.u16(0x10);
    out.in_use = (flags & kInUse) != 0;
    out.directory = (flags & kDirectory) != 0;
    out.base = reference(record.u64(0x20));
    // Any nonzero base reference makes the record an extension, even one naming record 0.
    out.extension = record.u64(0x20) != 0;
    if (!out.in_use) {
        return RecordRead::parsed;  // a deleted file's record still holds its names
    }
    // The used size at 0x18 bounds the attribute walk, clamped to the buffer so that a larger
    // claim reads no further.
    const std::size_t used = std::min<std::size_t>(record.u32(0x18), record.size());
    const Bytes attributes = record.part(0, used);
    AttributeReader reader(options, out);
    // The first attribute's offset is at 0x14; each step adds that attribute's length until the
    // end marker.
    for (std::size_t at = record.u16(0x14);;) {
        if (!attributes.holds(at, 4)) {
            return RecordRead::damaged;  // no end marker
        }
        if (attributes.u32(at) == kEndOfAttributes) {
            return RecordRead::parsed;
        }
        // 16 bytes reach the length and the name fields that AttributeReader reads.
        if (!attributes.holds(at, 16)) {
            return RecordRead::damaged;
        }
        const std::uint32_t length = attributes.u32(at + 4);
        // Each step adds at least 16, so the walk cannot stall and must end.
        if (length < 16 || !attributes.holds(at, length) ||
            !reader.read(attributes.part(at, length))) {
            return RecordRead::damaged;
        }
        at += length;
    }
}

bool decode_runs(std::span<const std::uint8_t> bytes, std::uint64_t first_vcn,
                 std::vector<Run>& out) {
    const Bytes runs(bytes);
    // Each pair's offset is relative to the previous run's LCN, starting from 0; VCNs continue
    // from first_vcn.
    std::uint64_t vcn = first_vcn;
    std::int64_t lcn = 0;
    for (std::size_t at = 0;;) {
        if (!runs.holds(at, 1)) {
            return false;
        }
        const std::uint8_t header = runs.u8(at);
        if (header == 0) {
            return true;
        }
        // The low nibble gives the length field's byte count and the high nibble the offset's:
        // 0x21 means one length byte and two offset bytes.
        const std::size_t length_bytes = header & 0x0F;
        const std::size_t offset_bytes = header >> 4;
        if (length_bytes == 0 || length_bytes > 8 || offset_bytes > 8 ||
            !runs.holds(at + 1, length_bytes + offset_bytes)) {
            return false;
        }
        std::uint64_t length = 0;
        // Both fields are little-endian and are read from their last byte down; a length byte of
        // 0x10 gives 16 clusters.
        for (std::size_t i = length_bytes; i-- > 0;) {
            length = (length << 8) | runs.u8(at + 1 + i);
        }
        std::uint64_t delta = 0;
        for (std::size_t i = offset_bytes; i-- > 0;) {
            delta = (delta << 8) | runs.u8(at + 1 + length_bytes + i);
        }
        // Only offsets shorter than 8 bytes need extending: bytes FF FE read as 0xFEFF and become
        // -257.
        if (offset_bytes > 0 && offset_bytes < 8 && (delta >> (offset_bytes * 8 - 1)) != 0) {
            delta |= ~std::uint64_t{0} << (offset_bytes * 8);  // sign extension
        }
        // A zero-length run, or one whose end would pass UINT64_MAX, is malformed.
        if (length == 0 || length > INT64_MAX || vcn > UINT64_MAX - length) {
            return false;
        }
        // A pair without an offset is a sparse run: it is stored with lcn -1 and leaves the
        // running LCN unchanged.
        if (offset_bytes == 0) {
            out.push_back({vcn, -1, length});
        } else {
            const auto step = static_cast<std::int64_t>(delta);
            // The running LCN must stay between 0 and INT64_MAX, so a step below cluster 0 fails.
            if ((step > 0 && lcn > INT64_MAX - step) || lcn + step < 0) {
                return false;
            }
            lcn += step;
            out.push_back({vcn, lcn, length});
        }
        vcn += length;
        at += 1 + length_bytes + offset_bytes;
    }
}

bool parse_attribute_list(std::span<const std::uint8_t> bytes, std::vector<ListEntry>& out) {
    const Bytes list(bytes);
    // Each entry is at least 0x1A bytes: type at 0, entry length at 4, name length at 6, starting
    // VCN at 8 and holder at 0x10. A shorter length would stall the walk.
    for (std::size_t at = 0; at < list.size();) {
        if (!list.holds(at, 0x1A)) {
            return false;
        }
        const std::uint16_t length = list.u16(at + 4);
        if (length < 0x1A || !list.holds(at, length)) {
            return false;
        }
        ListEntry entry;
        entry.type = list.u32(at);
        entry.named = list.u8(at + 6) != 0;
        entry.first_vcn = list.u64(at + 8);
        entry.holder = reference(list.u64(at + 0x10));
        out.push_back(entry);
        at += length;
    }
    return true;
}

}  // namespace vantorel::ntfs
