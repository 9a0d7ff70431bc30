#include "ui/window_fit.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace vantorel {
namespace {

// The window manager puts a title bar above the window's own area.
int title_bar_height() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

}  // namespace

QSize size_within_screen(QSize preferred, const QScreen* screen) {
    if (screen == nullptr) {
        return preferred;
    }
    return preferred.boundedTo(screen->availableGeometry().size() - QSize(0, title_bar_height()));
}

void open_within_screen(QWidget* window, QSize preferred) {
    const QWidget* owner =
        window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
    const QSize size = size_within_screen(preferred, screen);
    window->resize(size);
    if (screen == nullptr) {
        return;
    }
    const QRect free = screen->availableGeometry();
    QRect frame(QPoint(), size + QSize(0, title_bar_height()));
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
