#pragma once
// Progress of one step of the duplicate search: finished items, and the
// bytes read on the way, so the share done moves while a large file is read.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/read_meter.h"

namespace vantorel {

// Counts the finished items of a step and reports on the first item and on
// every `every`th. Workers finish items in any order, so the count is of
// finished items, not of positions. When a batch of items is settled at once
// (all the files found to have no partner, say), the first item is still
// reported if the batch holds it, but of the other reporting points it
// passes only the last: a burst of thousands of reports, each replaced at
// once by the next, would only keep the window busy.
//
// The share done is by work: each item brings the bytes the step reads of
// it. Bytes read of items not yet finished count too, and move the share
// between the item reports, at most once per `byte_interval`.
class StepCounter {
public:
    using Clock = std::chrono::steady_clock;

    StepCounter(SearchProgress& sink, SearchStep step, std::size_t count, std::uint64_t work,
                std::size_t every, Clock::duration byte_interval = std::chrono::milliseconds(200))
        : sink_(sink),
          step_(step),
          count_(count),
          work_(work),
          every_(every),
          byte_interval_(byte_interval) {}

    // `items` more are finished, bringing `work`; `read_for_them` is what the
    // meter of the thread finishing them counted for them as they were read.
    void finish(std::size_t items, std::uint64_t work = 0, std::uint64_t read_for_them = 0) {
        if (items == 0 && work == 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        const std::size_t before = done_;
        done_ += items;
        work_done_ += work;
        in_flight_ -= std::min(in_flight_, read_for_them);
        const std::size_t multiple = done_ - done_ % every_;
        if (before == 0 && done_ > 0) {
            report(1);
        }
        if (multiple > before) {
            report(multiple);
        }
    }

    // Bytes read of items still in work.
    void read(std::uint64_t bytes) {
        std::lock_guard lock(mutex_);
        in_flight_ += bytes;
        if (Clock::now() - last_report_ >= byte_interval_) {
            report(done_);
        }
    }

private:
    // With the lock held. The share never goes back, even when a file read
    // in part drops out of the step and its bytes with it.
    void report(std::size_t done) {
        const auto now = Clock::now();
        last_report_ = now;
        const std::uint64_t moved = std::min(work_, work_done_ + in_flight_);
        shown_work_ = std::max(shown_work_, moved);
        StepProgress progress{step_,  done,
                              count_, shown_work_,
                              work_,  std::chrono::duration<double>(now - start_).count()};
        if (work_ == 0) {  // nothing to read: the share is by items
            progress.work_done = done;
            progress.work = count_;
        }
        sink_.step_progress(progress);
    }

    SearchProgress& sink_;
    const SearchStep step_;
    const std::size_t count_;
    const std::uint64_t work_;
    const std::size_t every_;
    const Clock::duration byte_interval_;
    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::size_t done_ = 0;
    std::uint64_t work_done_ = 0;
    std::uint64_t in_flight_ = 0;
    std::uint64_t shown_work_ = 0;
    Clock::time_point last_report_ = start_;
};

// One thread's meter: passes the bytes on to the step and keeps the tally of
// those read for the items it has not finished yet.
class StepMeter final : public ReadMeter {
public:
    explicit StepMeter(StepCounter& counter) : counter_(counter) {}
    void bytes_read(std::uint64_t bytes) override {
        tally_ += bytes;
        counter_.read(bytes);
    }
    // Finishes `items` bringing `work`, with the bytes read for them so far.
    void finish(std::size_t items, std::uint64_t work) {
        counter_.finish(items, work, std::exchange(tally_, 0));
    }

private:
    StepCounter& counter_;
    std::uint64_t tally_ = 0;
};

}  // namespace vantorel
