/*
 * Runs handed-over jobs in order, on an optional worker thread that shares a mutex-guarded deque
 * with the caller. run appends and notifies; serve runs the front job unlocked, then pops it and
 * notifies, so wait and the destructor see the unfinished count fall. The first exception a job
 * throws is kept for the next wait.
 */
#include "duplicates/core/side_lane.h"

#include <utility>

namespace vantorel {

SideLane::SideLane(bool threaded) {
    if (threaded) {
        thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
}

SideLane::~SideLane() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.empty(); });
}

void SideLane::run(std::function<void()> job) {
    // Without a thread, a job's exception reaches the caller directly rather than through wait.
    if (!thread_.joinable()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void SideLane::wait(std::size_t pending) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.size() <= pending; });
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

void SideLane::serve(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [&] { return !jobs_.empty(); })) {
        std::function<void()>& job = jobs_.front();  // stays put while others are added
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !failure_) {
            failure_ = failure;
        }
        jobs_.pop_front();
        changed_.notify_all();
    }
}

}  // namespace vantorel
