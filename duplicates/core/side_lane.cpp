#include "duplicates/core/side_lane.h"

#include <utility>

namespace vantorel {

SideLane::SideLane(bool threaded) {
    if (threaded) {
        thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
}

SideLane::~SideLane() {
    wait_until(0);
}

void SideLane::run(std::function<void()> job) {
    if (!thread_.joinable()) {
        job();
        return;
    }
    bool was_idle = false;
    {
        std::lock_guard lock(mutex_);
        was_idle = jobs_.empty();
        jobs_.push_back(std::move(job));
    }
    if (was_idle) {
        changed_.notify_all();  // otherwise the lane is awake and finds it
    }
}

void SideLane::wait(std::size_t pending) {
    wait_until(pending);
    rethrow();
}

void SideLane::make_room(std::size_t most, std::size_t then) {
    std::unique_lock lock(mutex_);
    const bool full = jobs_.size() > most;
    lock.unlock();
    if (full) {
        wait_until(then);
    }
    rethrow();
}

void SideLane::wait_until(std::size_t pending) {
    std::unique_lock lock(mutex_);
    waiting_for_ = pending;
    changed_.wait(lock, [&] { return jobs_.size() <= pending; });
    waiting_for_ = kNobody;
}

void SideLane::rethrow() {
    std::lock_guard lock(mutex_);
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
        if (waiting_for_ != kNobody && jobs_.size() <= waiting_for_) {
            changed_.notify_all();  // wakes the waiter only once it can go on
        }
    }
}

}  // namespace vantorel
