#pragma once
// Tab 2 ("大文件"): the threshold bar over the large-file list.

#include "ui/palette.h"

class QLineEdit;
class QTreeView;
class QWidget;

namespace vantorel {

class LargeFileModel;

struct LargeFilesView {
    QLineEdit* threshold_var = nullptr;  // the threshold in MiB, as typed
    QTreeView* large_files_tree = nullptr;
    LargeFileModel* model = nullptr;
};

// Fills `parent` (the tab's frame) and returns the widgets the controller
// works with.
LargeFilesView create_large_files_view(QWidget* parent, const Palette& colors);

}  // namespace vantorel
