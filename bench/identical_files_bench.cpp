// Times the duplicate search on trees of identical small files, each a file
// of its own, and prints how the time grows from one tree to the next:
//
//   identical_files_bench DIR [RUNS [COUNT...]]
//
// Writes DIR/identical-COUNT (COUNT files of the same 8 bytes in folders of
// 1,000) unless it is there, scans it once, then times RUNS searches (median;
// default 3) for each COUNT (default 100,000 and 200,000). Every file lands
// in one group, so the time per doubling shows whether putting the group
// together is linear in its members (about 2) or compares each member with
// all earlier ones (about 4).

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/core/folder_scan.h"
#include "duplicates/core/duplicate_search.h"

namespace {

using Clock = std::chrono::steady_clock;

void write_tree(const std::string& root, std::size_t count) {
    struct stat status {};
    if (::stat(root.c_str(), &status) == 0) {
        return;
    }
    ::mkdir(root.c_str(), 0755);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string folder = root + "/d" + std::to_string(i / 1000);
        if (i % 1000 == 0) {
            ::mkdir(folder.c_str(), 0755);
        }
        const std::string path = folder + "/f" + std::to_string(i);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fputs("same 8B\n", file) < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fclose(file);
    }
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: identical_files_bench DIR [RUNS [COUNT...]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int runs = argc > 2 ? std::stoi(argv[2]) : 3;
    std::vector<std::size_t> counts;
    for (int i = 3; i < argc; ++i) {
        counts.push_back(std::stoul(argv[i]));
    }
    if (counts.empty()) {
        counts = {100000, 200000};
    }
    ::mkdir(dir.c_str(), 0755);

    double previous = 0;
    std::size_t previous_count = 0;
    for (const std::size_t count : counts) {
        const std::string root = dir + "/identical-" + std::to_string(count);
        write_tree(root, count);
        vantorel::Catalogue catalogue;
        vantorel::scan_folder(root, catalogue);
        const auto records = catalogue.snapshot();
        std::vector<double> times;
        std::size_t members = 0;
        for (int run = 0; run < runs; ++run) {
            vantorel::SearchProgress silent;
            const auto start = Clock::now();
            const vantorel::SearchOutcome outcome = vantorel::search_duplicates(records, silent);
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            members = outcome.groups.empty() ? 0 : outcome.groups.front().members.size();
        }
        const double seconds = median(times);
        std::printf("%zu identical files: search %.3f s (median of %d), one group of %zu", count,
                    seconds, runs, members);
        if (previous > 0) {
            std::printf(", %.2f times the time for %.2f times the files", seconds / previous,
                        static_cast<double>(count) / static_cast<double>(previous_count));
        }
        std::printf("\n");
        previous = seconds;
        previous_count = count;
    }
    return 0;
}
