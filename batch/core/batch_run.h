#pragma once
// The loop every batch shares: the files one at a time in order, with the
// count, the progress and the stop kept the same way for every batch.

#include <stop_token>
#include <vector>

#include "batch/core/batch_operations.h"
#include "platform/file_ops.h"

namespace vantorel::detail {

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

}  // namespace vantorel::detail
