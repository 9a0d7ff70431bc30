#pragma once
// Tab 3 ("空文件夹"): the delete button ("delete_empty_folders_button") over
// the list of empty folders ("empty_folders_text").

#include <QObject>

#include "ui/palette.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vantorel {

class EmptyFoldersView final : public QObject {
    Q_OBJECT
public:
    // Fills `tab` (the tab's frame), which owns the view.
    EmptyFoldersView(QWidget* tab, const Palette& colors);

    // Replaces the list's text.
    void show_text(const QString& text);

signals:
    void delete_requested();  // "🗑️ 删除所有空文件夹"

private:
    QWidget* create_toolbar(const Palette& colors);
    QPlainTextEdit* create_text_area(const Palette& colors);

    QPushButton* delete_button_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// Builds the tab into `parent` (the tab's frame), which owns it.
EmptyFoldersView* create_empty_folders_view(QWidget* parent, const Palette& colors);

}  // namespace vantorel
