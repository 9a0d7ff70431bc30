#pragma once
// Runs one job per index on a few threads, each thread with its own worker
// state (buffers, digests). Jobs are handed out one index at a time, so a
// thread that meets a big file never holds up the small ones behind it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

namespace vantorel {

// Calls body(worker, index) for every index in [0, count), on as many
// threads as there are workers (the calling thread being one of them), and
// returns when all are done. Stops handing out indexes once `stop` is
// requested. `body` must not throw.
template <class Worker, class Body>
void for_each_index(std::vector<Worker>& workers, std::size_t count, std::stop_token stop,
                    Body body) {
    std::atomic<std::size_t> next{0};
    const auto run = [&](Worker& worker) {
        while (!stop.stop_requested()) {
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= count) {
                return;
            }
            body(worker, index);
        }
    };
    const std::size_t threads = std::min(workers.size(), count);
    std::vector<std::jthread> helpers;
    for (std::size_t w = 1; w < threads; ++w) {
        helpers.emplace_back(run, std::ref(workers[w]));
    }
    if (threads > 0) {
        run(workers[0]);
    }
}

}  // namespace vantorel
