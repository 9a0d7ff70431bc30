/*
 * Finds the Master File Table on a volume and streams its records to a visitor. `locate_table`
 * reads the boot sector's geometry, maps record 0 through one run that covers just that record,
 * and reads it. It then joins record 0's data segments into the table's run list. When the table
 * has an attribute list, it reads the extension records in the list's VCN order, rejoining after
 * each one so later extensions can be reached through runs found earlier. `stream_table` drives a
 * `ChunkReader`, whose thread fills and parses one of two chunk buffers while the caller visits
 * the other. A `ready` flag under the mutex passes each buffer back and forth.
 */
#include "platform/ntfs_mft.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace vantorel::ntfs {
namespace {

constexpr std::uint32_t kDataType = 0x80;
constexpr std::uint64_t kLongestList = std::uint64_t{16} << 20;  // bytes of an attribute list
constexpr std::uint64_t kMostRecords = UINT32_MAX;

// Reads `into.size()` bytes at `offset` of the data that `runs` map.
bool read_mapped(BlockSource& source, const std::vector<Run>& runs, std::uint32_t cluster_size,
                 std::uint64_t offset, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    for (const Run& run : runs) {
        if (done == into.size()) {
            break;
        }
        // Each run covers the table bytes from vcn times cluster size up to its end. With
        // 4096-byte clusters and runs {vcn 0, 2 clusters} and {vcn 2, 1 cluster}, 4096 bytes at
        // offset 6144 become 2048 bytes from the first run and 2048 from the second run's start.
        // The runs must be sorted by vcn, as join_segments leaves them.
        const std::uint64_t start = run.vcn * cluster_size;
        const std::uint64_t end = start + run.length * cluster_size;
        const std::uint64_t at = offset + done;
        if (at >= end || at < start) {
            continue;
        }
        if (run.lcn < 0) {
            return false;  // a hole where records must be
        }
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - at, into.size() - done));
        const std::uint64_t disk =
            static_cast<std::uint64_t>(run.lcn) * cluster_size + (at - start);
        if (!source.read(disk, into.subspan(done, count))) {
            return false;
        }
        done += count;
    }
    // The read fails when the runs end before the requested range does.
    return done == into.size();
}

// Reads and parses one record of the table through the runs known so far.
bool read_record(BlockSource& source, const TableLayout& layout, std::uint64_t number,
                 std::vector<std::uint8_t>& buffer, ParsedRecord& out) {
    const std::uint32_t size = layout.geometry.record_size;
    buffer.resize(size);
    // The record sits at number times record size. Its fixups must apply, and it must parse as a
    // record in use.
    return read_mapped(source, layout.runs, layout.geometry.cluster_size, number * size, buffer) &&
           apply_fixups(buffer) &&
           parse_record(buffer, {layout.geometry.cluster_size, true}, out) == RecordRead::parsed &&
           out.in_use;
}

bool overflows(const Run& run, std::uint64_t clusters) {
    // A run fails when it is a hole (negative lcn) or reaches past the volume's last cluster. The
    // subtraction form keeps lcn plus length from wrapping.
    return run.lcn < 0 || static_cast<std::uint64_t>(run.lcn) > clusters ||
           run.length > clusters - static_cast<std::uint64_t>(run.lcn);
}

// Joins the segments of the table's data in order; false when they leave
// gaps, overlap, hold holes or point outside the volume.
bool join_segments(std::vector<DataSegment> segments, const Geometry& geometry,
                   std::vector<Run>& runs) {
    // Segments may come from several records in any order, so they are sorted before the
    // contiguity check.
    std::sort(segments.begin(), segments.end(),
              [](const DataSegment& a, const DataSegment& b) { return a.first_vcn < b.first_vcn; });
    const std::uint64_t clusters = geometry.volume_size / geometry.cluster_size;
    std::uint64_t next_vcn = 0;
    runs.clear();
    for (const DataSegment& segment : segments) {
        // Each segment must start exactly where the previous one ended. This refuses both gaps and
        // overlaps.
        if (segment.first_vcn != next_vcn) {
            return false;
        }
        for (const Run& run : segment.runs) {
            if (overflows(run, clusters)) {
                return false;
            }
            runs.push_back(run);
            next_vcn = run.vcn + run.length;
        }
        // The runs must end exactly at the segment's declared last VCN.
        if (next_vcn != segment.last_vcn + 1) {
            return false;
        }
    }
    return !runs.empty();
}

// The entries of the table's own attribute list.
bool read_list(BlockSource& source, const TableLayout& layout, const ParsedRecord& record,
               std::vector<ListEntry>& entries) {
    // When the list is nonresident, or declares more bytes than are stored in the record, it is
    // read from disk. The size cap and the run bounds are checked before the buffer is allocated.
    if (!record.list_runs.runs.empty() || record.list_size > record.resident_list.size()) {
        const std::uint64_t clusters = layout.geometry.volume_size / layout.geometry.cluster_size;
        if (record.list_size > kLongestList ||
            std::any_of(record.list_runs.runs.begin(), record.list_runs.runs.end(),
                        [&](const Run& run) { return overflows(run, clusters); })) {
            return false;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(record.list_size));
        return read_mapped(source, record.list_runs.runs, layout.geometry.cluster_size, 0, bytes) &&
               parse_attribute_list(bytes, entries);
    }
    return parse_attribute_list(record.resident_list, entries);
}

// Reads and parses the table's chunks on a thread of its own, one chunk
// ahead of the one whose records are being taken in, so that reading (from
// the disk, or copying from the page cache), parsing and taking the records
// in overlap.
class ChunkReader {
public:
    struct Chunk {
        std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kChunkBytes);
        std::uint64_t first = 0;  // record number
        std::uint64_t count = 0;  // records
        // The records in use, parsed; kept from chunk to chunk so that their
        // buffers keep their capacity.
        std::vector<ParsedRecord> records;
        // The record number for each entry of `records` at the same index.
        std::vector<std::uint64_t> numbers;
        // Only the first `parsed` entries of `records` and `numbers` hold this chunk's records.
        std::size_t parsed = 0;
        std::uint64_t damaged = 0;
        // Set by the reader when the chunk is filled, and cleared by the consumer when it hands
        // the chunk back. Both changes happen under `mutex_`.
        bool ready = false;
        bool failed = false;
    };

    ChunkReader(BlockSource& source, const TableLayout& layout)
        : source_(source), layout_(layout), reader_([this] { read_all(); }) {}
    ~ChunkReader() {
        {
            std::lock_guard lock(mutex_);
            // Wakes a reader waiting for a free chunk so it can return. Then `reader_`, the last
            // member, is destroyed first and joins the thread.
            over_ = true;
        }
        changed_.notify_all();
    }
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The next chunk, once read; nothing after the last.
    Chunk* next() {
        // For example, with 1000 records and 256 per chunk, the first four calls return chunks and
        // the fifth returns nothing.
        if (taken_ * per_chunk() >= layout_.record_count) {
            return nullptr;
        }
        // Chunks are taken in the same alternating order the reader fills them, chunk n going to
        // slot n % 2.
        Chunk& chunk = chunks_[taken_++ % chunks_.size()];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return chunk.ready; });
        return &chunk;
    }
    // Hands a chunk back for the reader to fill again.
    void done_with(Chunk& chunk) {
        {
            std::lock_guard lock(mutex_);
            // Clearing `ready` passes the chunk back to the reader.
            chunk.ready = false;
        }
        changed_.notify_all();
    }

private:
    std::uint64_t per_chunk() const { return kChunkBytes / layout_.geometry.record_size; }

    void read_all() {
        const std::uint32_t record_size = layout_.geometry.record_size;
        for (std::uint64_t n = 0, first = 0; first < layout_.record_count;
             ++n, first += per_chunk()) {
            Chunk& chunk = chunks_[n % chunks_.size()];
            {
                std::unique_lock lock(mutex_);
                // The reader may refill a slot only after the consumer has handed it back, which
                // keeps it at most one chunk ahead.
                changed_.wait(lock, [&] { return over_ || !chunk.ready; });
                if (over_) {
                    return;
                }
            }
            // The last chunk holds only the records that remain.
            const std::uint64_t count = std::min(per_chunk(), layout_.record_count - first);
            const bool read = read_mapped(source_, layout_.runs, layout_.geometry.cluster_size,
                                          first * record_size,
                                          std::span(chunk.bytes.data(), count * record_size));
            chunk.first = first;
            // After a failed read the chunk has no records, so parse does nothing with it.
            chunk.count = read ? count : 0;
            parse(chunk);
            {
                std::lock_guard lock(mutex_);
                // `failed` is set together with `ready` under the lock, so the consumer sees both
                // at once.
                chunk.failed = !read;
                chunk.ready = true;
            }
            changed_.notify_all();
            // Reading stops after a failure, since `stream_table` returns on that chunk.
            if (!read) {
                return;
            }
        }
    }

    void parse(Chunk& chunk) const {
        const std::uint32_t record_size = layout_.geometry.record_size;
        const ParseOptions options{layout_.geometry.cluster_size, false};
        // `records` never shrinks, so the ParsedRecords kept from earlier chunks keep their
        // capacity. `numbers` is sized to match.
        chunk.records.resize(std::max<std::size_t>(chunk.records.size(), chunk.count));
        chunk.numbers.resize(chunk.records.size());
        chunk.parsed = 0;
        chunk.damaged = 0;
        for (std::uint64_t i = 0; i < chunk.count; ++i) {
            const std::span<std::uint8_t> one(chunk.bytes.data() + i * record_size, record_size);
            // Records without the "FILE" signature are skipped. Those marked "BAAD" count as
            // damaged.
            if (std::memcmp(one.data(), "FILE", 4) != 0) {
                chunk.damaged += std::memcmp(one.data(), "BAAD", 4) == 0 ? 1 : 0;
                continue;  // never used, or zeroed
            }
            // Parses into the next free slot. A record that is damaged or not in use leaves
            // `parsed` unchanged, so the next record reuses the slot.
            ParsedRecord& record = chunk.records[chunk.parsed];
            const RecordRead read =
                apply_fixups(one) ? parse_record(one, options, record) : RecordRead::damaged;
            if (read == RecordRead::damaged) {
                ++chunk.damaged;
            } else if (read == RecordRead::parsed && record.in_use) {
                chunk.numbers[chunk.parsed++] = chunk.first + i;
            }
        }
    }

    BlockSource& source_;
    const TableLayout& layout_;
    std::array<Chunk, 2> chunks_;
    std::uint64_t taken_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool over_ = false;
    std::jthread reader_;  // last: started once the rest is in place, joined first
};

}  // namespace

std::optional<TableLayout> locate_table(BlockSource& source, std::string& why) {
    // 512 bytes is the least that read_boot_sector accepts.
    std::vector<std::uint8_t> sector(512);
    if (!source.read(0, sector)) {
        why = "无法读取引导扇区：" + source.error();
        return std::nullopt;
    }
    TableLayout layout;
    const std::optional<Geometry> geometry = read_boot_sector(sector, why);
    if (!geometry) {
        return std::nullopt;
    }
    layout.geometry = *geometry;
    // When the source can report the system's own layout, any mismatch with the boot sector
    // refuses the volume.
    if (const std::optional<Geometry> system = source.system_geometry();
        system && (system->cluster_size != geometry->cluster_size ||
                   system->record_size != geometry->record_size ||
                   system->mft_offset != geometry->mft_offset)) {
        why = "引导扇区与系统报告的卷布局不一致";
        return std::nullopt;
    }
    // The first record maps at least itself.
    const std::uint64_t first_clusters =
        (geometry->record_size + geometry->cluster_size - 1) / geometry->cluster_size;
    // A single run, VCN 0 at the table's first cluster, just large enough to read record 0.
    layout.runs = {{0, static_cast<std::int64_t>(geometry->mft_offset / geometry->cluster_size),
                    first_clusters}};
    std::vector<std::uint8_t> buffer;
    ParsedRecord table;
    const std::string bad_table = "主文件表的第一条记录无效";
    // Record 0 must be a base record that states the table's size.
    if (!read_record(source, layout, 0, buffer, table) || table.extension || !table.has_size) {
        why = bad_table;
        return std::nullopt;
    }
    std::vector<DataSegment> segments = table.data_segments;
    // Replaces the bootstrap run with the runs that record 0 itself lists.
    if (!join_segments(segments, layout.geometry, layout.runs)) {
        why = bad_table;
        return std::nullopt;
    }
    if (table.has_list) {
        // A fragmented table keeps the rest of its runs in extension
        // records, which the runs found so far reach.
        std::vector<ListEntry> entries;
        if (!read_list(source, layout, table, entries)) {
            why = "主文件表的属性列表无效";
            return std::nullopt;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const ListEntry& a, const ListEntry& b) { return a.first_vcn < b.first_vcn; });
        // Record 0 is already read. Holders are remembered because one extension record can appear
        // in several list entries.
        std::vector<std::uint64_t> read_holders{0};
        ParsedRecord extension;
        for (const ListEntry& entry : entries) {
            // Only the unnamed data attribute maps the table.
            if (entry.type != kDataType || entry.named ||
                std::find(read_holders.begin(), read_holders.end(), entry.holder.record) !=
                    read_holders.end()) {
                continue;
            }
            read_holders.push_back(entry.holder.record);
            if (!read_record(source, layout, entry.holder.record, buffer, extension) ||
                !extension.extension || extension.base.record != 0) {
                why = "主文件表的扩展记录无法读取";
                return std::nullopt;
            }
            segments.insert(segments.end(), extension.data_segments.begin(),
                            extension.data_segments.end());
            std::vector<Run> runs;
            // A join that fails here is allowed, because gaps may remain until later extensions
            // are read. A join that succeeds widens the runs, so later holders further into the
            // table become readable.
            if (join_segments(segments, layout.geometry, runs)) {
                layout.runs = std::move(runs);
            }
        }
    }
    // The final join must succeed with every segment gathered.
    if (!join_segments(segments, layout.geometry, layout.runs)) {
        why = "主文件表的数据映射不完整";
        return std::nullopt;
    }
    const std::uint64_t mapped = (layout.runs.back().vcn + layout.runs.back().length) *
                                 std::uint64_t{geometry->cluster_size};
    // The stated size must fit within the mapped clusters, and the record count must fit in 32
    // bits.
    if (table.size > mapped || table.size / geometry->record_size > kMostRecords) {
        why = "主文件表的大小无效";
        return std::nullopt;
    }
    layout.record_count = table.size / geometry->record_size;
    return layout;
}

std::optional<StreamedTable> stream_table(BlockSource& source, const TableLayout& layout,
                                          const RecordVisitor& visit, std::string& why,
                                          const std::function<void(std::uint64_t)>& progress,
                                          std::stop_token stop) {
    // The reader thread starts here and begins filling the first chunk at once.
    ChunkReader chunks(source, layout);
    StreamedTable streamed;
    while (ChunkReader::Chunk* chunk = chunks.next()) {
        // A chunk marked failed ends the stream with the source's error message.
        if (chunk->failed) {
            why = "主文件表读取失败：" + source.error();
            return std::nullopt;
        }
        streamed.damaged += chunk->damaged;
        for (std::size_t i = 0; i < chunk->parsed; ++i) {
            visit(chunk->numbers[i], chunk->records[i]);
        }
        if (progress) {
            // Reports how many records have been covered so far, counting those skipped or not in
            // use.
            progress(chunk->first + chunk->count);
        }
        // The chunk is handed back before the stop check, so the reader can go on filling it.
        chunks.done_with(*chunk);
        // Stopping is checked once per chunk, so a whole chunk is always visited before the early
        // return with `stopped` set.
        if (stop.stop_requested()) {
            streamed.stopped = true;
            return streamed;
        }
    }
    return streamed;
}

}  // namespace vantorel::ntfs
