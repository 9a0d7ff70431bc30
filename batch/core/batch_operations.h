#pragma once
// Batch rename, copy and delete of chosen files. Each batch works through
// the files in order and stops at the first failure; what was done before
// it stays done.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "batch/core/rename_rule.h"
#include "platform/native_path.h"

namespace vantorel {

struct BatchOutcome {
    std::size_t done = 0;
    std::optional<std::string> error;  // the first failure's text, if any
};

// Renames each file (all below the scanned folder `base`) by `rule`, numbered
// in order. A file whose name would not change is counted without being
// touched; an existing name fails the rename, never replaced.
BatchOutcome rename_files(const NativeString& base, const std::vector<NativeString>& paths,
                          const RenameRule& rule);

// Progress of a copy batch: files and bytes done so far, and the name of
// the file being copied.
struct CopyProgress {
    std::size_t files_done = 0;
    std::uint64_t bytes_done = 0;
    NativeString current;
};
using CopyProgressSink = std::function<void(const CopyProgress&)>;

// Copies each file into `folder` under its own name, replacing a file of
// that name only once the copy is complete. Stops between files when `stop`
// is requested (the outcome then counts what was copied).
BatchOutcome copy_files(const std::vector<NativeString>& paths, const NativeString& folder,
                        const CopyProgressSink& progress = {}, std::stop_token stop = {});

// Deletes each file (all below the scanned folder `base`); `deleted` is
// called for each one gone.
BatchOutcome delete_files(const NativeString& base, const std::vector<NativeString>& paths,
                          const std::function<void(const NativeString&)>& deleted = {});

}  // namespace vantorel
