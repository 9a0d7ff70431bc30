/*
 * Provides the owned windows and the small layout helpers they share. The constructor sets the
 * window's look. A subclass then builds its widgets and calls lay_out, which stacks the body (or
 * the area that scrolls it) above the button row, orders Tab by the layout and opens the window.
 * On the first show, showEvent reads how far the laid-out content overflows and grows the window
 * by that much.
 */
#include "ui/owned_window.h"

#include <utility>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/tab_order.h"
#include "ui/window_fit.h"

namespace vantorel {

OwnedWindow::OwnedWindow(QWidget* owner, const QString& object_name, const QString& title,
                         const Palette& colors)
    : QDialog(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(object_name);
    setWindowTitle(title);
    setAutoFillBackground(true);
    // The selector matches only this window's object name, so the background rule is not applied
    // to the widgets inside it.
    setStyleSheet(
        QStringLiteral("QDialog#%1 { background: %2; }").arg(object_name, colors[Colour::bg]));
}

void OwnedWindow::lay_out(QWidget* body, QWidget* buttons, QSize size, QPushButton* default_button,
                          QScrollArea* list) {
    QVBoxLayout* column = tight_column(this);
    // A body with its own list is added as it is, and that list is what showEvent measures.
    // Otherwise the body goes into the area from scrolling_body, which is added in its place.
    scroller_ = list != nullptr ? list : scrolling_body(body);
    // Stretch 1 gives any extra height to the body, which keeps the button row at the bottom edge.
    column->addWidget(list != nullptr ? body : scroller_, 1);
    column->addWidget(buttons);
    if (default_button != nullptr) {
        default_button->setDefault(true);
    }
    set_tab_order_by_layout(this);
    open_within_screen(this, size);
}

// The content's height comes from the fonts at hand. Where the screen has
// room, a window first shown a few pixels short of it grows rather than
// hide the end of its content below a scroll.
void OwnedWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange sets the flag and returns its old value, so growing happens on the first show
    // only.
    if (std::exchange(shown_, true) || scroller_ == nullptr) {
        return;
    }
    // The scroll bar's maximum is the number of pixels by which the content overflows. A body 40
    // pixels taller than its viewport gives 40, and the window reopens 40 pixels taller.
    if (const int missing = scroller_->verticalScrollBar()->maximum(); missing > 0) {
        open_within_screen(this, size() + QSize(0, missing));
    }
}

QVBoxLayout* tight_column(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* button_bar(std::initializer_list<QPushButton*> buttons, const QMargins& margins, int gap,
                    bool centred) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(margins);
    row->setSpacing(gap);
    if (centred) {
        row->addStretch(1);
    }
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    // This closing stretch is always added. A centred bar adds a matching one before the buttons,
    // so the spare width is split evenly between the two sides.
    row->addStretch(1);
    return bar;
}

void add_centred(QVBoxLayout* layout, QWidget* widget, int above, int below) {
    layout->addSpacing(above);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    layout->addSpacing(below);
}

QWidget* with_margins(QWidget* body, int x, int y) {
    auto* area = new QWidget;
    QVBoxLayout* column = tight_column(area);
    column->setContentsMargins(x, y, x, y);
    column->addWidget(body);
    return area;
}

int width_in_chars(const QFont& font, int count) {
    // For example, a zero 8 pixels wide with a count of 30 gives 240.
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * count;
}

}  // namespace vantorel
