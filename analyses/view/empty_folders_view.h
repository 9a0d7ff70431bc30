#pragma once
// Tab 3 ("空文件夹"): the delete button over the list of empty folders.

#include "ui/palette.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vantorel {

struct EmptyFoldersView {
    QPushButton* delete_button = nullptr;  // "🗑️ 删除所有空文件夹"
    QPlainTextEdit* empty_folders_text = nullptr;
};

// Fills `parent` (the tab's frame) and returns the widgets the controller
// works with.
EmptyFoldersView create_empty_folders_view(QWidget* parent, const Palette& colors);

}  // namespace vantorel
