#pragma once
// Keyboard access to a list's rows: the Delete key runs the list's delete
// for the selected row, and the Menu key or Shift+F10 opens the row's pop-up
// menu as a right click on the current row would.

#include <QPoint>
#include <functional>

class QAbstractItemView;

namespace vantorel {

struct RowKeys {
    // Runs the list's delete, which asks for confirmation itself.
    std::function<void()> delete_row;
    // Opens the pop-up menu for the row at `viewport_pos`, as a right click
    // there does.
    std::function<void(const QPoint& viewport_pos)> open_menu;
};

// Watches `list` for those keys for as long as it lives.
void install_row_keys(QAbstractItemView* list, RowKeys keys);

}  // namespace vantorel
