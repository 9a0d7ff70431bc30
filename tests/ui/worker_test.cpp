// Work off the UI thread: the queue into it, and the jobs that run on
// workers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/qt/ui_queue.h"
#include "tests/ui/app_harness.h"
#include "ui/jobs.h"

namespace vantorel::testing {
namespace {

TEST(UiQueue, RunsTasksOnTheUiThreadInPostingOrder) {
    QObject context;
    UiQueue queue(&context);
    std::vector<int> order;
    bool on_ui_thread = true;
    std::thread worker([post = queue.poster(), &order, &on_ui_thread] {
        for (int i = 0; i < 1000; ++i) {
            post([i, &order, &on_ui_thread] {
                on_ui_thread &= QThread::currentThread() == qApp->thread();
                order.push_back(i);
            });
        }
    });
    worker.join();
    ASSERT_TRUE(wait_until([&] { return order.size() == 1000; }));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(on_ui_thread);
}

TEST(UiQueue, DropsTasksOnceItsOwnerIsGone) {
    int ran = 0;
    UiQueue::Poster post = [&] {
        auto context = std::make_unique<QObject>();
        UiQueue queue(context.get());
        auto poster = queue.poster();
        poster([&] { ++ran; });  // queued, then discarded with the context
        return poster;
    }();
    post([&] { ++ran; });  // posted after the owner went away
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

// A job's completion comes on the UI thread after what its work posted; an
// exception leaving the work becomes `broke_off`'s result.
TEST(Jobs, CompletionFollowsTheWorksPostsOnTheUiThread) {
    QObject context;
    UiQueue queue(&context);
    Jobs jobs(queue);
    std::vector<std::string> seen;
    const auto on_ui_thread = [] { return QThread::currentThread() == qApp->thread(); };
    jobs.run<int>({
        .work =
            [&](const JobContext& job) {
                job.post([&] { seen.push_back("posted"); });
                return 7;
            },
        .broke_off = [](const std::exception&) { return -1; },
        .done = [&](int& result) { seen.push_back(on_ui_thread() ? std::to_string(result) : "?"); },
    });
    ASSERT_TRUE(wait_until([&] { return seen.size() == 2; }));
    jobs.run<int>({
        .work = [](const JobContext&) -> int { throw std::runtime_error("no memory"); },
        .broke_off =
            [](const std::exception& error) { return static_cast<int>(std::strlen(error.what())); },
        .done = [&](int& result) { seen.push_back("broke off " + std::to_string(result)); },
    });
    ASSERT_TRUE(wait_until([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0], "posted");
    EXPECT_EQ(seen[1], "7");
    EXPECT_EQ(seen[2], "broke off 9");
}

// Closing stops every job; it waits for those that change files, and not
// for those that only read. A job's own stop stops it alone.
TEST(Jobs, ClosingStopsEveryJobAndWaitsForThoseThatChangeFiles) {
    QObject context;
    UiQueue queue(&context);
    auto jobs = std::make_unique<Jobs>(queue);
    std::atomic<bool> writer_ended = false;
    // The reader outlives the test's frame: what it touches then, it shares.
    const auto reader_may_end = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> reader_saw_stop = false;
    const auto until_stopped = [](const JobContext& job) {
        while (!job.stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::stop_source own;
    bool own_done = false;
    jobs->run<void>(
        {.own_stop = own.get_token(), .work = until_stopped, .done = [&] { own_done = true; }});
    own.request_stop();
    ASSERT_TRUE(wait_until([&] { return own_done; }));
    jobs->run<void>({.kind = JobKind::changes_files,
                     .work =
                         [&](const JobContext& job) {
                             until_stopped(job);
                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                             writer_ended = true;
                         },
                     .done = [] {}});
    jobs->run<void>({.work =
                         [&, reader_may_end](const JobContext& job) {
                             until_stopped(job);
                             reader_saw_stop = true;
                             while (!*reader_may_end) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                             }
                         },
                     .done = [] {}});
    jobs->stop_all();
    EXPECT_TRUE(writer_ended) << "closing did not wait for the job that changes files";
    EXPECT_TRUE(wait_until([&] { return reader_saw_stop.load(); }));
    *reader_may_end = true;
    jobs.reset();
}

}  // namespace
}  // namespace vantorel::testing
