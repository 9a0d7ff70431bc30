#include "ui/window_fit.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace vantorel {
namespace {

// The window manager puts a frame around a window: a title bar above it and
// borders. The owner, once shown and framed, tells how large they are; a
// title bar's height stands in for them otherwise.
QMargins frame_margins(const QWidget* shown) {
    if (shown != nullptr && shown->isVisible()) {
        const QRect frame = shown->frameGeometry();
        const QRect inner = shown->geometry();
        if (frame.top() < inner.top()) {
            return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                            frame.right() - inner.right(), frame.bottom() - inner.bottom());
        }
    }
    return QMargins(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

}  // namespace

QSize size_within_screen(QSize preferred, const QScreen* screen, std::optional<QMargins> frame) {
    if (screen == nullptr) {
        return preferred;
    }
    const QMargins around = frame.value_or(frame_margins(nullptr));
    return preferred.boundedTo(
        screen->availableGeometry().size() -
        QSize(around.left() + around.right(), around.top() + around.bottom()));
}

void open_within_screen(QWidget* window, QSize preferred) {
    const QWidget* owner =
        window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
    const QMargins around = frame_margins(owner);
    const QSize size = size_within_screen(preferred, screen, around);
    window->resize(size);
    if (screen == nullptr) {
        return;
    }
    const QRect free = screen->availableGeometry();
    QRect frame(QPoint(), size.grownBy(around));
    frame.moveCenter(owner != nullptr ? owner->frameGeometry().center() : free.center());
    frame.moveTo(std::clamp(frame.left(), free.left(), free.right() + 1 - frame.width()),
                 std::clamp(frame.top(), free.top(), free.bottom() + 1 - frame.height()));
    window->move(frame.topLeft());
}

QScrollArea* scrolling_body(QWidget* body) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);  // its widgets take the focus, not the area
    area->setWidget(body);
    area->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    return area;
}

}  // namespace vantorel
