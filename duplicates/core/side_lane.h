#pragma once
// Runs jobs in order on a thread beside the one that hands them over, so the
// caller prepares the next jobs while earlier ones run. The duplicate search
// reads and compares the next chunks of a class of large files while the
// chunks before go through MD5.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel {

class SideLane {
public:
    // Without a thread of its own, `run` does each job at once.
    explicit SideLane(bool threaded);
    ~SideLane();  // waits for the jobs handed over
    SideLane(const SideLane&) = delete;
    SideLane& operator=(const SideLane&) = delete;

    void run(std::function<void()> job);
    // Waits until at most `pending` of the jobs handed over are not done, and
    // rethrows what a job threw (later jobs still run).
    void wait(std::size_t pending = 0);

private:
    void serve(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::function<void()>> jobs_;  // the first one runs
    std::exception_ptr failure_;
    std::jthread thread_;  // last: it starts once the members above exist
};

}  // namespace vantorel
