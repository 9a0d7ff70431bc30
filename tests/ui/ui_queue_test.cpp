// Posting from workers into the UI thread.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "platform/qt/ui_queue.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// One worker posts 1000 tasks; they must all run on the UI thread, in the order posted.
TEST(UiQueue, RunsTasksOnTheUiThreadInPostingOrder) {
    QObject context;
    UiQueue queue(&context);
    std::vector<int> order;
    bool on_ui_thread = true;
    // Only the posted tasks touch order and on_ui_thread; the worker holds just a copy of the
    // poster.
    std::thread worker([post = queue.poster(), &order, &on_ui_thread] {
        for (int i = 0; i < 1000; ++i) {
            post([i, &order, &on_ui_thread] {
                on_ui_thread &= QThread::currentThread() == qApp->thread();
                order.push_back(i);
            });
        }
    });
    // All posts are made before waiting; the tasks run only while this thread handles events.
    worker.join();
    ASSERT_TRUE(wait_until([&] { return order.size() == 1000; }));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(on_ui_thread);
}

// The poster outlives both its queue and the context that owns it.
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
    // Any surviving queued task gets its chance to run here, yet neither may.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace vantorel::testing
