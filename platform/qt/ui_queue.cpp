#include "platform/qt/ui_queue.h"

#include <QMetaObject>

namespace vantorel {

struct UiQueue::Poster::Target {
    std::mutex mutex;
    QObject* context = nullptr;
};

UiQueue::UiQueue(QObject* context) : target_(std::make_shared<Poster::Target>()) {
    target_->context = context;
}

UiQueue::~UiQueue() {
    detach();
}

void UiQueue::detach() {
    std::lock_guard lock(target_->mutex);
    target_->context = nullptr;
}

void UiQueue::Poster::operator()(std::function<void()> task) const {
    // Holding the lock while posting keeps the context alive for the call:
    // the owner clears it under the same lock before destroying it, and Qt
    // discards events still queued for a destroyed object.
    std::lock_guard lock(target_->mutex);
    if (target_->context != nullptr) {
        QMetaObject::invokeMethod(target_->context, std::move(task), Qt::QueuedConnection);
    }
}

}  // namespace vantorel
