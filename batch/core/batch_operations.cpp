#include "batch/core/batch_operations.h"

#include <algorithm>

#include "platform/file_ops.h"

namespace vantorel {
namespace {

// Works through `files` with `act`, which changes one file (or fails), and
// keeps the count, the progress and the stop the same way for every batch.
template <typename Act>
BatchOutcome run_batch(const std::vector<BatchFile>& files, const BatchProgressSink& progress,
                       std::stop_token stop, Act act) {
    BatchOutcome outcome;
    BatchProgress at;
    for (const BatchFile& file : files) {
        if (progress) {
            at.current = file.path;
            progress(at);
        }
        if (stop.stop_requested()) {
            outcome.stopped = true;
            return outcome;
        }
        if (OpError error = act(file, at)) {
            // A stop that broke off the file under way is no failure.
            outcome.stopped = stop.stop_requested();
            if (!outcome.stopped) {
                outcome.error = std::move(error);
            }
            return outcome;
        }
        ++outcome.done;
        at.files_done = outcome.done;
    }
    if (progress) {
        at.current.clear();
        progress(at);
    }
    return outcome;
}

}  // namespace

BatchOutcome rename_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const RenameRule& rule, const BatchProgressSink& progress,
                          std::stop_token stop) {
    if (std::optional<std::string> problem = rule_problem(rule)) {
        return BatchOutcome{0, std::move(problem), false};
    }
    // A name Windows cannot hold ("x." or "nul.txt") is refused before
    // anything is renamed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const NativeView name = last_name(files[i].path);
        const NativeString new_name = renamed(name, rule, i + 1);
        if (new_name != name) {
            if (std::optional<std::string> problem = name_problem(new_name)) {
                return BatchOutcome{0, std::move(problem), false};
            }
        }
    }
    std::size_t k = 0;
    return run_batch(files, progress, stop, [&](const BatchFile& file, BatchProgress&) -> OpError {
        const NativeView name = last_name(file.path);
        const NativeString new_name = renamed(name, rule, ++k);
        if (new_name == name) {
            return std::nullopt;
        }
        return rename_beneath(base, file.path, new_name);
    });
}

BatchOutcome copy_files(const std::vector<BatchFile>& files, const NativeString& folder,
                        const BatchProgressSink& progress, std::stop_token stop) {
    // Bytes are counted against the catalogue's sizes, so that they add up
    // to the batch's total even for a file that has changed since the scan.
    return run_batch(files, progress, stop, [&](const BatchFile& file, BatchProgress& at) {
        const std::uint64_t before = at.bytes_done;
        const CopyWatch watch = [&](std::uint64_t copied) {
            if (progress) {
                at.bytes_done = before + std::min(copied, file.size);
                progress(at);
            }
            return !stop.stop_requested();
        };
        const OpError error = copy_file_replacing(file.path, folder, last_name(file.path), watch);
        at.bytes_done = before + (error ? 0 : file.size);
        return error;
    });
}

BatchOutcome delete_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const BatchProgressSink& progress, std::stop_token stop) {
    return run_batch(files, progress, stop, [&](const BatchFile& file, BatchProgress& at) {
        const OpError error = delete_file_beneath(base, file.path);
        if (!error) {
            at.bytes_done += file.size;
        }
        return error;
    });
}

}  // namespace vantorel
