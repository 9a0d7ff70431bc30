// Times the duplicate search on a tree and compares its reading speed with
// what MD5 alone allows on this machine:
//
//   duplicate_search_bench DIR [THREADS [BUFFER_KIB [PROBE_KIB]]]
//
// Prints the scan and search times, what the search read, and the MD5 speed
// of one core hashing memory, the ceiling for any search that hashes what it
// reads.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/md5_speed.h"
#include "catalogue/core/folder_scan.h"
#include "duplicates/core/duplicate_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What step 2 of the straightforward search hashes: every candidate whole,
// or its first MiB from 10 MiB up.
std::uint64_t quick_step_bytes(const vantorel::Records& records) {
    std::unordered_map<std::uint64_t, std::size_t> files_of_size;
    for (const auto& record : records) {
        ++files_of_size[record->size];
    }
    std::uint64_t bytes = 0;
    for (const auto& record : records) {
        if (record->size > 0 && files_of_size[record->size] >= 2) {
            bytes += record->size < 10485760 ? record->size : 1048576;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: duplicate_search_bench DIR [THREADS [BUFFER_KIB [PROBE_KIB]]]\n");
        return 2;
    }
    vantorel::SearchOptions options;
    if (argc > 2)
        options.threads = static_cast<unsigned>(std::stoul(argv[2]));
    if (argc > 3)
        options.buffer_size = std::stoul(argv[3]) * 1024;
    if (argc > 4)
        options.probe_size = std::stoul(argv[4]) * 1024;
    const unsigned threads =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());

    vantorel::Catalogue catalogue;
    auto start = Clock::now();
    vantorel::scan_folder(argv[1], catalogue);
    const double scan_seconds = seconds_since(start);
    const auto records = catalogue.snapshot();

    vantorel::SearchProgress silent;
    start = Clock::now();
    const vantorel::SearchOutcome outcome =
        vantorel::search_duplicates(records, silent, {}, options);
    const double search_seconds = seconds_since(start);

    const double md5 = vantorel::bench::md5_speed_one_core();
    const double read_mb = static_cast<double>(outcome.bytes_read) / 1e6;
    const double hashed_mb = static_cast<double>(outcome.bytes_hashed) / 1e6;
    std::uint64_t grouped_bytes = 0;
    for (const auto& group : outcome.groups) {
        grouped_bytes += group.members.front()->size * group.members.size();
    }
    const double naive_mb = static_cast<double>(quick_step_bytes(records) + grouped_bytes) / 1e6;
    std::printf("files %zu, candidates %zu, verified %zu, groups %zu, duplicates %zu\n",
                records.size(), outcome.candidates, outcome.verified, outcome.groups.size(),
                vantorel::duplicate_count(outcome.groups));
    std::printf("scan %.3f s, search %.3f s (%u threads, buffer %zu KiB, probe %zu KiB)\n",
                scan_seconds, search_seconds, threads, options.buffer_size / 1024,
                options.probe_size / 1024);
    std::printf("read %.1f MB (%.0f MB/s), of which MD5 %.1f MB\n", read_mb,
                read_mb / search_seconds, hashed_mb);
    std::printf("MD5 on one core %.0f MB/s; limit on %u cores %.0f MB/s\n", md5, threads,
                md5 * threads);
    std::printf(
        "the straightforward steps hash at least %.1f MB (every candidate, then every member "
        "again):\n%.0f MB/s to match this time, %.2f s at the MD5 limit\n",
        naive_mb, naive_mb / search_seconds, naive_mb / (md5 * threads));
    return 0;
}
