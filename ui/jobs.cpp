#include "ui/jobs.h"

#include <algorithm>

#include "platform/qt/either_stop.h"

namespace vantorel {

Jobs::Jobs(const UiQueue& ui) : post_(ui.poster()) {}

Jobs::~Jobs() {
    stop_all();
}

void Jobs::launch(JobKind kind, std::stop_token own_stop,
                  std::function<void(const JobContext&)> body) {
    if (closing_.stop_requested()) {
        return;
    }
    join_ended();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), own_stop = std::move(own_stop),
                        closing = closing_.get_token(), post = post_, ended] {
        {
            const EitherStop stop(own_stop, closing);
            body({stop.token(), post});
        }
        ended->store(true);
    });
    workers_.push_back({kind, std::move(thread), std::move(ended)});
}

// Workers that have ended are joined as the next one starts, so their
// threads do not pile up over a long session.
void Jobs::join_ended() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.ended->load()) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

void Jobs::stop_all() {
    closing_.request_stop();
    for (Worker& worker : workers_) {
        if (worker.kind == JobKind::changes_files || worker.ended->load()) {
            worker.thread.join();
        } else {
            worker.thread.detach();  // it holds nothing the process must keep
        }
    }
    workers_.clear();
}

}  // namespace vantorel
