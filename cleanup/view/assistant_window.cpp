#include "cleanup/view/assistant_window.h"

#include <QFontMetrics>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace vantorel {

void set_up_owned_window(QWidget* window, QWidget* owner, const QString& object_name,
                         const QString& title, QSize size, const Palette& colors) {
    window->setParent(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(object_name);
    window->setWindowTitle(title);
    window->resize(size);
    window->setAutoFillBackground(true);
    window->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; }").arg(object_name, colors["bg"]));
}

void add_centred(QVBoxLayout* layout, QWidget* widget, int above, int below) {
    layout->addSpacing(above);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    layout->addSpacing(below);
}

QWidget* with_margins(QWidget* body, int x, int y) {
    auto* area = new QWidget;
    auto* margins = new QVBoxLayout(area);
    margins->setContentsMargins(x, y, x, y);
    margins->addWidget(body);
    return area;
}

int width_in_chars(const QFont& font, int count) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * count;
}

}  // namespace vantorel
