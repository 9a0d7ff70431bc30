#include "ui/tab_order.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace vantorel {
namespace {

void collect(QWidget* widget, std::vector<QWidget*>& out);

void collect_layout(QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            collect(widget, out);
        } else if (QLayout* inner = item->layout()) {
            collect_layout(inner, out);
        }
    }
}

void collect(QWidget* widget, std::vector<QWidget*>& out) {
    // A tab widget places its pages itself, without a layout.
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        out.push_back(tabs->tabBar());
        for (int page = 0; page < tabs->count(); ++page) {
            collect(tabs->widget(page), out);
        }
        return;
    }
    // A splitter places its parts itself, without a layout.
    if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
        for (int part = 0; part < splitter->count(); ++part) {
            collect(splitter->widget(part), out);
        }
        return;
    }
    // A scroll area holds its page without a layout.
    if (auto* area = qobject_cast<QScrollArea*>(widget); area != nullptr && area->widget()) {
        collect(area->widget(), out);
        return;
    }
    // A widget that takes focus is one stop, whatever it holds inside.
    if (widget->focusPolicy() & Qt::TabFocus) {
        out.push_back(widget);
        return;
    }
    if (QLayout* layout = widget->layout()) {
        collect_layout(layout, out);
    }
}

// The text areas of these windows show results: Tab moves on from them
// rather than typing a tab character into them.
void let_tab_leave(QWidget* widget) {
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        text->setTabChangesFocus(true);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setTabChangesFocus(true);
    }
}

}  // namespace

std::vector<QWidget*> widgets_in_layout_order(QWidget* top) {
    std::vector<QWidget*> widgets;
    if (QLayout* layout = top->layout()) {
        collect_layout(layout, widgets);
    }
    return widgets;
}

void set_tab_order_by_layout(QWidget* top) {
    const std::vector<QWidget*> widgets = widgets_in_layout_order(top);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        let_tab_leave(widgets[i]);
        if (i > 0) {
            QWidget::setTabOrder(widgets[i - 1], widgets[i]);
        }
    }
}

}  // namespace vantorel
