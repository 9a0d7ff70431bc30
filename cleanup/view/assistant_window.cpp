/*
 * Shared building blocks for the assistant's windows. set_up_owned_window turns a widget into a
 * separate window of its owner, deleted when closed, whose background is styled under its object
 * name. It returns the margin-free column from tight_column. The other helpers build button rows,
 * centred entries, padded wrappers and widths counted in characters, and they nest: with_margins,
 * for one, wraps its body in a tight_column whose margins it then sets.
 */
#include "cleanup/view/assistant_window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace vantorel {

QVBoxLayout* set_up_owned_window(QWidget* window, QWidget* owner, const QString& object_name,
                                 const QString& title, QSize size, const Palette& colors) {
    window->setParent(owner, Qt::Window);
    // Qt deletes the window once it is closed, so callers that create it with new never free it
    // themselves.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(object_name);
    window->setWindowTitle(title);
    window->resize(size);
    window->setAutoFillBackground(true);
    // The selector matches only the widget with this object name, so the background is not applied
    // to the plain child widgets inside it.
    window->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; }").arg(object_name, colors["bg"]));
    return tight_column(window);
}

QVBoxLayout* tight_column(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* button_bar(std::initializer_list<QPushButton*> buttons, const QMargins& margins, int gap) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(margins);
    row->setSpacing(gap);
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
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
    // For example, if '0' is 8 pixels wide in `font`, a count of 30 gives 240 pixels.
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * count;
}

}  // namespace vantorel
