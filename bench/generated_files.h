#pragma once
// Made-up catalogues for the benchmarks that need many files but no disk:
// names and types mixed as on a real disk, 500 files to a folder.

#include <memory>
#include <random>
#include <string>

#include "catalogue/core/file_table.h"

namespace vantorel::bench {

inline std::shared_ptr<const FileTable> generated_files(int count) {
    std::mt19937 random(7);
    const char* stems[] = {"IMG_", "报告", "notes-", "Backup ", "数据", "track", "src_"};
    const char* exts[] = {".jpg", ".PNG", ".mp4", ".docx", ".pdf", ".txt", ".zip", ".cpp"};
    constexpr std::int64_t kModified = 1709283907;  // 2024-03-01 09:05:07 UTC
    FileTableBuilder table;
    const std::uint32_t top = table.add_top_folder("/home/user/files");
    std::uint32_t folder = top;
    for (int i = 0; i < count; ++i) {
        if (i % 500 == 0) {
            folder = table.add_folder(top, "dir" + std::to_string(i / 500));
        }
        const std::string name = stems[random() % 7] + std::to_string(i) + exts[random() % 8];
        table.add_file(folder, name, random() % 10'000'000, kModified);
    }
    return table.finish();
}

}  // namespace vantorel::bench
