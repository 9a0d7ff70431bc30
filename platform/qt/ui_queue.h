#pragma once
// Posting work to the UI thread: the one way a worker reaches the interface.
// Tasks run on the thread of the context object, after the events already
// pending, in posting order. Once the context is gone, posts are dropped, so
// a worker that outlives its window never calls into freed objects.

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

namespace vantorel {

class UiQueue {
public:
    explicit UiQueue(QObject* context);
    ~UiQueue();  // detaches: later posts (from any copy) are dropped
    UiQueue(const UiQueue&) = delete;
    UiQueue& operator=(const UiQueue&) = delete;

    // A copyable handle that workers keep; posting through it is thread-safe.
    class Poster {
    public:
        void operator()(std::function<void()> task) const;

    private:
        friend class UiQueue;
        struct Target;
        explicit Poster(std::shared_ptr<Target> target) : target_(std::move(target)) {}
        std::shared_ptr<Target> target_;
    };

    Poster poster() const { return Poster(target_); }
    void post(std::function<void()> task) const { poster()(std::move(task)); }

private:
    std::shared_ptr<Poster::Target> target_;
};

}  // namespace vantorel
