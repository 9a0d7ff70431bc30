// The Master File Table reader on damaged input: records of a fixture image
// changed at random (fixed seeds, a bounded number of runs, a time cap) are
// parsed, assembled and streamed. Nothing here checks results: the test
// command also runs it under AddressSanitizer and UBSan, which fail it on
// any read outside a buffer, overflow or endless loop of the parser.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "catalogue/core/table_assembly.h"
#include "platform/ntfs_mft.h"

namespace vantorel {
namespace {

using Clock = std::chrono::steady_clock;

// A volume held in memory.
class MemoryBlocks final : public BlockSource {
public:
    explicit MemoryBlocks(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override {
        if (offset > bytes_.size() || into.size() > bytes_.size() - offset) {
            return false;
        }
        std::memcpy(into.data(), bytes_.data() + offset, into.size());
        return true;
    }
    std::string error() const override { return "out of range"; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// No drive behind the image: nothing to settle, no link to follow.
class NoSystem final : public VolumeSystem {
public:
    void own_file(const NativeString&) override {}
    std::optional<LinkedFile> follow(const NativeString&) override { return std::nullopt; }
};

// The table assembled from damaged records still holds together: every
// file in a folder of the table, every folder below an earlier one.
void expect_sound(const FileTable& table) {
    for (std::uint32_t f = 1; f < table.folder_count(); ++f) {
        EXPECT_LT(table.parent_folder(f), f);
    }
    for (std::uint32_t file = 0; file < table.size(); ++file) {
        EXPECT_LT(table.folder(file), table.folder_count());
        EXPECT_FALSE(table.name(file).empty());
    }
}

std::vector<std::uint8_t> image_bytes() {
    std::ifstream in(std::string(VANTOREL_NTFS_FIXTURES) + "/cases.img", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The raw records of the image's table, before their fixups.
std::vector<std::vector<std::uint8_t>> raw_records(MemoryBlocks& volume,
                                                   const ntfs::TableLayout& layout) {
    std::vector<std::vector<std::uint8_t>> records;
    ntfs::ParsedRecord parsed;
    for (std::uint64_t n = 0; n < layout.record_count; ++n) {
        std::vector<std::uint8_t> record(layout.geometry.record_size);
        std::uint64_t offset = n * record.size();
        for (const ntfs::Run& run : layout.runs) {
            const std::uint64_t bytes = run.length * layout.geometry.cluster_size;
            if (offset < bytes) {
                volume.read(run.lcn * std::uint64_t{layout.geometry.cluster_size} + offset, record);
                break;
            }
            offset -= bytes;
        }
        if (std::memcmp(record.data(), "FILE", 4) == 0) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

// Changes a few bytes: anywhere, or a 16- or 32-bit field at an offset a
// record's structures use, set to an edge value.
void mutate(std::vector<std::uint8_t>& record, std::mt19937& random) {
    const auto pick = [&](std::size_t below) {
        return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    constexpr std::uint32_t kEdges[] = {
        0, 1, 2, 7, 8, 0x18, 0x30, 0x42, 0x7F, 0xFF, 0x3FF, 0x400, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    const std::size_t changes = 1 + pick(6);
    for (std::size_t i = 0; i < changes; ++i) {
        const std::size_t at = pick(record.size() - 4);
        switch (pick(3)) {
            case 0:
                record[at] = static_cast<std::uint8_t>(random());
                break;
            case 1: {
                const std::uint32_t value = kEdges[pick(std::size(kEdges))];
                std::memcpy(&record[at & ~std::size_t{1}], &value, 2);
                break;
            }
            default: {
                const std::uint32_t value = kEdges[pick(std::size(kEdges))];
                std::memcpy(&record[at & ~std::size_t{3}], &value, 4);
                break;
            }
        }
    }
}

class NtfsFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_unique<MemoryBlocks>(image_bytes());
        ASSERT_GT(volume_->bytes().size(), 1u << 20);
        std::string why;
        const auto layout = ntfs::locate_table(*volume_, why);
        ASSERT_TRUE(layout) << why;
        layout_ = *layout;
        records_ = raw_records(*volume_, layout_);
        ASSERT_GT(records_.size(), 1000u);
    }

    void read_whole_volume() {
        std::string why;
        const auto layout = ntfs::locate_table(*volume_, why);
        if (!layout) {
            EXPECT_FALSE(why.empty());
            return;
        }
        if (layout->record_count > (std::uint64_t{1} << 20)) {
            return;  // a size field changed to something huge: not read whole here
        }
        FileTableBuilder table;
        TableAssembly assembly(layout->record_count, true, table,
                               table.add_top_folder(native_from_utf8("x")));
        ntfs::stream_table(
            *volume_, *layout,
            [&](std::uint64_t n, const ntfs::ParsedRecord& r) { assembly.add(n, r); }, why);
        NoSystem system;
        assembly.finish(system);
        expect_sound(table.table());
    }

    bool out_of_time() const { return Clock::now() - started_ > std::chrono::seconds(20); }

    std::unique_ptr<MemoryBlocks> volume_;
    ntfs::TableLayout layout_;
    std::vector<std::vector<std::uint8_t>> records_;
    Clock::time_point started_ = Clock::now();
};

// Single records changed after their fixups (so the changes reach the
// parser) and before them (so the fixups meet them), then assembled.
TEST_F(NtfsFuzz, DamagedRecordsAreParsedAndAssembledSafely) {
    ntfs::ParsedRecord parsed;
    const ntfs::ParseOptions options{layout_.geometry.cluster_size, true};
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::mt19937 random(seed);
        FileTableBuilder table;
        TableAssembly assembly(records_.size(), seed % 2 == 0, table,
                               table.add_top_folder(native_from_utf8("x")));
        for (std::size_t round = 0; round < 4000 && !out_of_time(); ++round) {
            const std::size_t n = random() % records_.size();
            std::vector<std::uint8_t> record = records_[n];
            const bool after_fixups = random() % 4 != 0;
            if (after_fixups) {
                ntfs::apply_fixups(record);
            }
            mutate(record, random);
            if (!after_fixups && !ntfs::apply_fixups(record)) {
                continue;
            }
            if (ntfs::parse_record(record, options, parsed) == ntfs::RecordRead::parsed) {
                assembly.add(n, parsed);
                std::vector<ntfs::ListEntry> entries;
                ntfs::parse_attribute_list(parsed.resident_list, entries);
            }
        }
        NoSystem system;
        assembly.finish(system);
        expect_sound(table.table());
    }
}

// Mapping pairs and attribute lists of random bytes.
TEST(NtfsFuzzBytes, RandomRunsAndListsAreReadSafely) {
    std::mt19937 random(11);
    std::vector<ntfs::Run> runs;
    std::vector<ntfs::ListEntry> entries;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 64);
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        runs.clear();
        entries.clear();
        if (ntfs::decode_runs(bytes, random() % 4, runs)) {
            for (const ntfs::Run& run : runs) {
                EXPECT_GT(run.length, 0u);
            }
        }
        ntfs::parse_attribute_list(bytes, entries);
    }
}

// The whole reader on an image whose boot sector, first records and table
// are damaged: it either refuses the volume or streams what it can.
TEST_F(NtfsFuzz, DamagedVolumesAreRefusedOrReadSafely) {
    const std::uint64_t table = layout_.geometry.mft_offset;
    const std::uint32_t record = layout_.geometry.record_size;
    for (const unsigned seed : {21u, 22u, 23u, 24u}) {
        std::mt19937 random(seed);
        for (int round = 0; round < 60 && !out_of_time(); ++round) {
            std::vector<std::uint8_t>& bytes = volume_->bytes();
            // The boot sector, record 0 or one of the first records.
            const std::uint64_t area = random() % 3;
            const std::uint64_t start = area == 0   ? 0
                                        : area == 1 ? table
                                                    : table + (random() % 64) * record;
            const std::vector<std::uint8_t> pristine(
                bytes.begin() + start, bytes.begin() + start + (area == 0 ? 512 : record));
            std::vector<std::uint8_t> part = pristine;
            if (area != 0) {
                ntfs::apply_fixups(part);  // changes that reach the parser
            }
            mutate(part, random);
            std::copy(part.begin(), part.end(), bytes.begin() + start);
            read_whole_volume();
            std::copy(pristine.begin(), pristine.end(), bytes.begin() + start);
        }
    }
}

}  // namespace
}  // namespace vantorel
