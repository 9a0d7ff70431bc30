#pragma once

#include <filesystem>
#include <vector>

#include "batch/core/batch_operations.h"
#include "platform/native_path.h"

namespace vantorel::testing {

// Batch files of `paths`, sized as they are on disk.
inline std::vector<BatchFile> batch_files_of(const std::vector<NativeString>& paths) {
    std::vector<BatchFile> files;
    for (const NativeString& path : paths) {
        files.push_back({path, std::filesystem::file_size(path)});
    }
    return files;
}

}  // namespace vantorel::testing
