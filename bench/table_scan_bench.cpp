// The scan of an NTFS image from its Master File Table against the walk of
// the same image mounted, in one process: run by bench/table_scan_bench.sh
// inside a mount namespace where IMAGE is mounted read-only on MOUNT.
//
//   table_scan_bench IMAGE MOUNT [--rounds N]
//
// Prints per round: the table scan (read, parse and catalogue), the parse
// with the rows going into the table as records come, and the assembly
// after the last record (folders, placing and ordering the rows), on the
// warm image, and the walk; then
// whether the two catalogues hold the same rows, and the process's peak
// memory.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/core/file_table.h"
#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_method.h"
#include "catalogue/core/table_assembly.h"
#include "catalogue/core/table_scan.h"
#include "platform/ntfs_mft.h"

namespace {

using namespace vantorel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

using Row = std::tuple<std::string, std::uint64_t, std::int64_t, bool>;

// The rows below `root`, without the metafiles' folder, sorted.
std::vector<Row> rows_of(const Records& records, const std::string& root) {
    std::vector<Row> rows;
    rows.reserve(records.size());
    const std::string skip = root + "/" + kMetafilesFolder + "/";
    for (const FileRecord& record : records) {
        std::string path = record.path();
        if (path.starts_with(skip)) {
            continue;
        }
        rows.emplace_back(path.substr(root.size()), record.size, record.mtime, record.link);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An image: nothing of the system's to ask.
class NoSystem final : public VolumeSystem {
public:
    void own_file(const NativeString&) override {}
    std::optional<LinkedFile> follow(const NativeString&) override { return std::nullopt; }
};

// Parse alone, then assembly alone, on the warm image.
std::pair<double, double> parse_and_assembly(const std::string& image) {
    OpenedVolume volume = open_volume(image);
    std::string why;
    const auto layout = ntfs::locate_table(*volume.source, why);
    if (!layout) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::exit(1);
    }
    const auto started = Clock::now();
    FileTableBuilder table;
    TableAssembly assembly(layout->record_count, true, table, table.add_top_folder(image));
    ntfs::stream_table(
        *volume.source, *layout,
        [&](std::uint64_t n, const ntfs::ParsedRecord& record) { assembly.add(n, record); }, why);
    const double parse = seconds_since(started);
    const auto assembling = Clock::now();
    NoSystem system;
    assembly.finish(system);
    const auto finished = table.finish();
    return {parse, seconds_since(assembling)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: table_scan_bench IMAGE MOUNT [--rounds N]\n");
        return 2;
    }
    const std::string image = argv[1];
    const std::string mount = argv[2];
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    Records table_records, walk_records;
    for (int round = 0; round < rounds; ++round) {
        {
            Catalogue catalogue;
            const auto started = Clock::now();
            scan_by_method(image, catalogue, ScanMethod::table);
            const double took = seconds_since(started);
            table_records = catalogue.snapshot();
            std::printf("round %d: table scan %.3f s (%zu files)\n", round, took,
                        table_records.size());
        }
        const auto [parse, assembly] = parse_and_assembly(image);
        std::printf("round %d: parse %.3f s, assembly %.3f s\n", round, parse, assembly);
        {
            Catalogue catalogue;
            const auto started = Clock::now();
            scan_folder(mount, catalogue);
            const double took = seconds_since(started);
            walk_records = catalogue.snapshot();
            std::printf("round %d: walk %.3f s (%zu files)\n", round, took, walk_records.size());
        }
        std::fflush(stdout);
    }
    const bool same = rows_of(table_records, image) == rows_of(walk_records, mount);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("same rows: %s\npeak memory: %.1f MiB\n", same ? "yes" : "NO",
                usage.ru_maxrss / 1024.0);
    return same ? 0 : 1;
}
