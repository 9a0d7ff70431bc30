#pragma once
// Posting work to the UI thread: the one way a worker reaches the interface.
// Tasks run on the thread of the context object, after the events already
// pending, in posting order. Once the context is gone, posts are dropped, so
// a worker that outlives its window never calls into freed objects.

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantorel {

class UiQueue {
public:
    explicit UiQueue(QObject* context);
    ~UiQueue();  // detaches
    // From now on posts (from any copy) are dropped. The queue itself stays
    // valid, so what still refers to it during a shutdown does not dangle.
    void detach();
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

private:
    std::shared_ptr<Poster::Target> target_;
};

// Progress from a worker, shown on the UI thread without flooding it: the
// worker hands over values as often as it likes, and at most one posted task
// waits, showing whichever value is the newest when it runs. So the UI
// keeps up with a worker handling thousands of files a second, and the last
// value given is always shown, also when the worker then takes long.
template <typename Value>
class LatestValuePoster {
public:
    LatestValuePoster(UiQueue::Poster post, std::function<void(const Value&)> show)
        : post_(std::move(post)), show_(std::move(show)) {}

    void operator()(Value value) const {
        std::lock_guard lock(slot_->mutex);
        slot_->latest = std::move(value);
        if (slot_->pending) {
            return;
        }
        slot_->pending = true;
        post_([slot = slot_, show = show_] {
            std::optional<Value> newest;
            {
                std::lock_guard lock(slot->mutex);
                newest.swap(slot->latest);
                slot->pending = false;
            }
            show(*newest);
        });
    }

private:
    struct Slot {
        std::mutex mutex;
        std::optional<Value> latest;
        bool pending = false;
    };
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
    UiQueue::Poster post_;
    std::function<void(const Value&)> show_;
};

}  // namespace vantorel
