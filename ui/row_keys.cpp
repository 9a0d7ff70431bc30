/*
 * Hooks a list's key events through a filter object whose parent is the list. Delete acts on a
 * selection. The Menu key, Shift+F10 or a keyboard context-menu event scrolls the current row into
 * view and opens its menu at the row's centre.
 */
#include "ui/row_keys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace vantorel {
namespace {

bool is_menu_key(const QKeyEvent& key) {
    // Shift must be the only modifier, so Ctrl+Shift+F10 is not taken.
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

class RowKeyFilter final : public QObject {
public:
    RowKeyFilter(QAbstractItemView* list, RowKeys keys)
        : QObject(list), list_(list), keys_(std::move(keys)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                if (list_->selectionModel()->hasSelection()) {
                    keys_.delete_row();
                }
                // Delete is consumed even when nothing is selected, so the view never handles it
                // itself.
                return true;
            }
            if (is_menu_key(*key)) {
                open_menu_at_current_row();
                return true;
            }
        }
        // Some systems turn the menu keys into a context-menu event instead.
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse) {
            open_menu_at_current_row();
            return true;
        }
        return false;
    }

private:
    // The row the keyboard is on, or else the first selected one.
    QModelIndex keyboard_row() const {
        const QModelIndex current = list_->currentIndex();
        if (current.isValid()) {
            return current;
        }
        const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QModelIndex() : selected.constFirst();
    }

    void open_menu_at_current_row() {
        const QModelIndex row = keyboard_row();
        // With no current row and no selected row, the key does nothing.
        if (!row.isValid()) {
            return;
        }
        list_->scrollTo(row);
        // visualRect is in viewport coordinates, which is what open_menu takes. Scrolling first
        // puts the rectangle on screen.
        keys_.open_menu(list_->visualRect(row).center());
    }

    QAbstractItemView* list_;
    RowKeys keys_;
};

}  // namespace

void install_row_keys(QAbstractItemView* list, RowKeys keys) {
    // The list owns the filter and deletes it, so the pointer is not kept.
    new RowKeyFilter(list, std::move(keys));
}

}  // namespace vantorel
