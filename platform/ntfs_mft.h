#pragma once
// Reading an NTFS volume's Master File Table from a block source: the boot
// sector locates the table's first record; that record's own data runs,
// completed through its attribute list when the table is fragmented enough
// to need one, map the rest. The table is then streamed in large chunks,
// each record fixed up and parsed, never held whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/block_source.h"
#include "platform/ntfs_boot.h"
#include "platform/ntfs_record.h"

namespace vantorel::ntfs {

struct TableLayout {
    Geometry geometry;
    std::vector<Run> runs;  // of the table's data, in order
    std::uint64_t record_count = 0;
};

// The layout of the table, or nothing with `why` set (a product text).
std::optional<TableLayout> locate_table(BlockSource& source, std::string& why);

struct StreamedTable {
    std::uint64_t damaged = 0;  // file records whose fixups or layout did not hold
    bool stopped = false;
};

inline constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

// Reads the table chunk by chunk and hands every parsed record to `visit`
// with its number. `progress` is told the records read so far after every
// chunk. Nothing with `why` set when the source fails.
using RecordVisitor = std::function<void(std::uint64_t number, const ParsedRecord& record)>;
std::optional<StreamedTable> stream_table(BlockSource& source, const TableLayout& layout,
                                          const RecordVisitor& visit, std::string& why,
                                          const std::function<void(std::uint64_t)>& progress = {},
                                          std::stop_token stop = {});

}  // namespace vantorel::ntfs
