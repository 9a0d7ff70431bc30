#pragma once
// A job behind a progress window: the window opens as the job starts and
// shows once the job has taken long enough to be noticed; its button (or
// Escape) stops the job; the worker's progress reaches it coalesced, the
// newest value shown a few times a second however fast the worker goes; the
// window closes when the job's completion arrives, just before `done` runs.
// One job at a time per ProgressJob.

#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>
#include <stop_token>

#include "ui/app_context.h"
#include "ui/jobs.h"
#include "ui/progress_window.h"

namespace vantorel {

// What the work of a job behind a progress window is handed.
template <typename Progress>
struct ProgressJobContext {
    std::stop_token stop;
    UiQueue::Poster post;
    const LatestValuePoster<Progress>& report;  // shown in the window
};

template <typename Progress, typename Result>
struct ProgressJobTask {
    ProgressWindowTexts texts;
    JobKind kind = JobKind::changes_files;
    std::function<Result(const ProgressJobContext<Progress>&)> work;
    std::function<Result(const std::exception&)> broke_off;
    // On the UI thread, while the window is open.
    std::function<void(QProgressDialog&, const Progress&)> show;
    std::function<void(Result&)> done;
};

class ProgressJob {
public:
    explicit ProgressJob(const AppContext& context) : ctx_(context) {}
    ProgressJob(const ProgressJob&) = delete;
    ProgressJob& operator=(const ProgressJob&) = delete;

    template <typename Progress, typename Result>
    void start(ProgressJobTask<Progress, Result> task) {
        running_ = true;
        auto cancel = std::make_shared<std::stop_source>();
        window_ =
            open_progress_window(&ctx_.window, task.texts, [cancel] { cancel->request_stop(); });
        LatestValuePoster<Progress> report = progress_poster(std::move(task.show));
        ctx_.jobs.run<Result>({
            .kind = task.kind,
            .own_stop = cancel->get_token(),
            .work =
                [work = std::move(task.work), report](const JobContext& job) {
                    return work({job.stop, job.post, report});
                },
            .broke_off = std::move(task.broke_off),
            .done =
                [this, done = std::move(task.done)](Result& result) {
                    finish();
                    done(result);
                },
        });
    }

    // Whether a job has started and its `done` has not yet run.
    bool running() const { return running_; }
    // The window of the job under way, while there is one.
    QProgressDialog* window() const { return window_; }

private:
    template <typename Progress>
    LatestValuePoster<Progress> progress_poster(
        std::function<void(QProgressDialog&, const Progress&)> show) {
        return LatestValuePoster<Progress>(ctx_.ui.poster(),
                                           [this, show = std::move(show)](const Progress& at) {
                                               if (window_) {
                                                   show(*window_, at);
                                               }
                                           });
    }
    void finish();

    const AppContext& ctx_;
    QPointer<QProgressDialog> window_;
    bool running_ = false;
};

}  // namespace vantorel
