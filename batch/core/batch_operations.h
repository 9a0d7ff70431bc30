#pragma once
// Batch rename, copy and delete of chosen files (the copy in batch_copy.h).
// Each batch works through the files in order and stops at the first
// failure, or when asked to stop; what was done before stays done, and the
// outcome says how far it got.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "batch/core/rename_rule.h"
#include "platform/native_path.h"

namespace vantorel {

// A file of a batch, with its size as the catalogue knows it.
struct BatchFile {
    NativeString path;
    std::uint64_t size = 0;
};

// How far a batch has got: files done and their bytes (for a copy, the bytes
// of the file under way as well), and the file under way, empty once the
// batch is through.
struct BatchProgress {
    std::size_t files_done = 0;
    std::uint64_t bytes_done = 0;
    NativeString current;
};
using BatchProgressSink = std::function<void(const BatchProgress&)>;

struct BatchOutcome {
    std::size_t done = 0;              // the first `done` files of the batch
    std::optional<std::string> error;  // the first failure's text, if any
    bool stopped = false;              // stopped on request before the end
};

// Renames each file (all below the scanned folder `base`) by `rule`, numbered
// in order. A file whose name would not change is counted without being
// touched; an existing name fails the rename, never replaced.
BatchOutcome rename_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const RenameRule& rule, const BatchProgressSink& progress = {},
                          std::stop_token stop = {});

// Deletes each file (all below the scanned folder `base`).
BatchOutcome delete_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const BatchProgressSink& progress = {}, std::stop_token stop = {});

}  // namespace vantorel
