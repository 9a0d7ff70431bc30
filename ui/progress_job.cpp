/*
 * Ends a job by closing its window and clearing the running flag.
 */
#include "ui/progress_job.h"

namespace vantorel {

void ProgressJob::finish() {
    close_progress_window(window_);
    running_ = false;
}

}  // namespace vantorel
