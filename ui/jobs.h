#pragma once
// The one way work leaves the UI thread. Each job runs on a thread of its
// own with a stop that is requested when the job's own stop is, or when the
// application closes. What the work returns reaches the job's completion on
// the UI thread through the application's queue, after everything the work
// posted before; once the application is going away, completions are
// dropped, so no worker reaches a freed view. Jobs that change users' files
// are waited for when the application closes, so the process never ends in
// the middle of one (a copy broken off then leaves no temporary file).

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/qt/ui_queue.h"

namespace vantorel {

enum class JobKind {
    reads,          // left to the process's end when the application closes
    changes_files,  // waited for when the application closes
};

// What a job's work is handed on its worker.
struct JobContext {
    std::stop_token stop;  // the job's own stop or the application's close
    UiQueue::Poster post;  // into the UI thread: progress, partial results
};

template <typename Result>
struct JobCompletion {
    using type = std::function<void(Result&)>;
};
template <>
struct JobCompletion<void> {
    using type = std::function<void()>;
};

template <typename Result>
struct Job {
    JobKind kind = JobKind::reads;
    std::stop_token own_stop;  // besides the application's close
    // On the worker.
    std::function<Result(const JobContext&)> work;
    // On the worker, when `work` ends by an exception (out of memory at
    // worst): the result that stands for it. A job without a result may
    // leave it out.
    std::function<Result(const std::exception&)> broke_off;
    // On the UI thread, with what `work` or `broke_off` returned.
    typename JobCompletion<Result>::type done;
};

class Jobs {
public:
    explicit Jobs(const UiQueue& ui);
    ~Jobs();  // stop_all()
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    template <typename Result>
    void run(Job<Result> job) {
        const JobKind kind = job.kind;
        std::stop_token own_stop = std::move(job.own_stop);
        launch(kind, std::move(own_stop), [job = std::move(job)](const JobContext& context) {
            if constexpr (std::is_void_v<Result>) {
                try {
                    job.work(context);
                } catch (const std::exception& error) {
                    if (job.broke_off) {
                        job.broke_off(error);
                    }
                }
                context.post(job.done);
            } else {
                auto result = std::make_shared<std::optional<Result>>();
                try {
                    result->emplace(job.work(context));
                } catch (const std::exception& error) {
                    result->emplace(job.broke_off(error));
                }
                context.post([result, done = job.done] { done(**result); });
            }
        });
    }

    // Requests every job to stop, and waits for those that change files.
    // Called when the application closes; no job starts after it.
    void stop_all();

    // Requested once the application closes.
    std::stop_token closing() const { return closing_.get_token(); }

private:
    struct Worker {
        JobKind kind;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    void launch(JobKind kind, std::stop_token own_stop,
                std::function<void(const JobContext&)> body);
    void join_ended();

    UiQueue::Poster post_;
    std::stop_source closing_;
    std::vector<Worker> workers_;  // touched on the UI thread only
};

}  // namespace vantorel
