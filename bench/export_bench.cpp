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

#include "platform/replacing_file.h"
#include "report/core/csv_report.h"
#include "report/core/json_report.h"

namespace {

using namespace vantorel;

std::vector<RecordPtr> generated_records(int count) {
    std::mt19937 random(7);
    const char* stems[] = {"IMG_", "报告", "notes-", "Backup ", "数据", "track", "src_"};
    const char* exts[] = {".jpg", ".PNG", ".mp4", ".docx", ".pdf", ".txt", ".zip", ".cpp"};
    TimeText mtime{};
    const std::string text = "2024-03-01 09:05:07";
    std::copy(text.begin(), text.end(), mtime.begin());
    std::vector<RecordPtr> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string folder = "/home/user/files/dir" + std::to_string(i / 500);
        const std::string name = stems[random() % 7] + std::to_string(i) + exts[random() % 8];
        records.push_back(std::make_shared<const FileRecord>(
            make_file_record(folder, name, random() % 10'000'000, mtime)));
    }
    return records;
}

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
    const std::vector<RecordPtr> records = generated_records(1'000'000);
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
