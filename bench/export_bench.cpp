// Writing the CSV and JSON reports of a million generated records to a file
// through the safe replacement, as "⤓ 导出" does.
//
// Run: build/release/bench/export_bench [FOLDER]   (default /tmp)
// Prints the time of each format and the process's peak memory.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "bench/generated_files.h"
#include "platform/replacing_file.h"
#include "report/core/csv_report.h"
#include "report/core/json_report.h"

namespace {

using namespace vantorel;

double seconds_to_write(const NativeString& path, const std::function<void(std::ostream&)>& write) {
    const auto start = std::chrono::steady_clock::now();
    if (write_file_replacing(path, write)) {
        std::fprintf(stderr, "write failed\n");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const Records records(bench::generated_files(1'000'000));
    const JsonReportFacts facts{"2024-05-06 07:08:09", "/home/user/files", 0, 0, 0};
    const double csv = seconds_to_write(folder + "/export_bench.csv",
                                        [&](std::ostream& out) { write_csv_report(out, records); });
    const double json = seconds_to_write(folder + "/export_bench.json", [&](std::ostream& out) {
        write_json_report(out, facts, records);
    });
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("records: %zu\ncsv: %.3f s\njson: %.3f s\npeak memory: %.1f MiB\n", records.size(),
                csv, json, static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::remove((folder + "/export_bench.csv").c_str());
    std::remove((folder + "/export_bench.json").c_str());
    return 0;
}
