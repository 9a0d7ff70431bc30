#pragma once
// Progress of one step of the duplicate search, counted by finished items.

#include <chrono>
#include <cstddef>
#include <mutex>

#include "duplicates/core/duplicate_search.h"

namespace vantorel {

// Counts the finished items of a step and reports on the first item and on
// every `every`th. Workers finish items in any order, so the count is of
// finished items, not of positions. When a batch of items is settled at once
// (all the files found to have no partner, say), the first item is still
// reported if the batch holds it, but of the other reporting points it
// passes only the last: a burst of thousands of reports, each replaced at
// once by the next, would only keep the window busy.
class StepCounter {
public:
    StepCounter(SearchProgress& sink, SearchStep step, std::size_t count, std::size_t every)
        : sink_(sink), step_(step), count_(count), every_(every) {}

    void finish(std::size_t items = 1) {
        if (items == 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        const std::size_t before = done_;
        done_ += items;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        const std::size_t multiple = done_ - done_ % every_;
        if (before == 0) {
            sink_.step_progress(step_, 1, count_, elapsed);
        }
        if (multiple > before) {
            sink_.step_progress(step_, multiple, count_, elapsed);
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    SearchProgress& sink_;
    const SearchStep step_;
    const std::size_t count_;
    const std::size_t every_;
    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::size_t done_ = 0;
};

}  // namespace vantorel
