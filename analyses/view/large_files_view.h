#pragma once
// Tab 2 ("大文件"): the threshold bar over the large-file list. The entry
// ("threshold_var") holds the threshold in MiB as typed; the list is
// "large_files_tree".

#include <QObject>

#include "catalogue/core/file_record.h"
#include "ui/palette.h"

class QLineEdit;
class QTreeView;
class QWidget;

namespace vantorel {

class LargeFileModel;

class LargeFilesView final : public QObject {
    Q_OBJECT
public:
    // Fills `tab` (the tab's frame), which owns the view.
    LargeFilesView(QWidget* tab, const Palette& colors);

    // The threshold entry's text, as typed.
    QString threshold_text() const;
    // Lists `files`, in their order until a heading is clicked.
    void show_files(Records files);

signals:
    // Enter in the threshold entry: a search, as "⬆ 大文件" asks for.
    void search_requested();

private:
    QWidget* create_threshold_bar(const Palette& colors);
    QTreeView* create_list();

    QLineEdit* threshold_var_ = nullptr;
    QTreeView* large_files_tree_ = nullptr;
    LargeFileModel* model_ = nullptr;
};

// Builds the tab into `parent` (the tab's frame), which owns it.
LargeFilesView* create_large_files_view(QWidget* parent, const Palette& colors);

}  // namespace vantorel
