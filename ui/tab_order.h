#pragma once
// A tab order that follows the screen: the order in which the window's
// layouts place their widgets, top to bottom and left to right, rather than
// the order in which the widgets happened to be built.

#include <vector>

class QWidget;

namespace vantorel {

// The widgets below `top` that Tab can reach, in the order its layouts place
// them; the pages of a tab widget follow its tab bar.
std::vector<QWidget*> widgets_in_layout_order(QWidget* top);

// Makes the tab chain of `top` visit those widgets in that order.
void set_tab_order_by_layout(QWidget* top);

}  // namespace vantorel
