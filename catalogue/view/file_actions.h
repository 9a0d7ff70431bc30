#pragma once
// What can be done to one file of the catalogue from any view that lists
// it: open it, open its folder, copy its path, delete it after asking; and
// the row menu that offers these. It keeps no widgets, only the context:
// the views that list files share one.

#include <QPoint>
#include <functional>

#include "catalogue/core/file_record.h"
#include "platform/native_path.h"
#include "ui/app_context.h"

class QMenu;
class QWidget;

namespace vantorel {

class FileActions {
public:
    explicit FileActions(const AppContext& context) : ctx_(context) {}

    // Opens `path` with its default program; a failure is reported.
    void open_path(const NativeString& path) const;
    // Opens the folder holding `path`; a failure is reported.
    void open_parent_folder(const NativeString& path) const;
    // Puts `path`, as the user reads it, on the clipboard.
    void copy_path_text(const NativeString& path) const;
    // Asks, deletes through the guarded door, and tells every view that the
    // file went (the lists and the catalogue follow). True when it went.
    bool delete_record(const RecordPtr& record) const;

    // The actions of one row of a list of files (or folders, for the first
    // three).
    struct RowActions {
        std::function<void()> open, open_folder, copy_path, delete_file;
        // The row is a folder's: "打开文件夹" and "删除文件夹".
        bool folder = false;
    };
    // The first three of the row of `path`, acting on that path.
    RowActions path_actions(const NativeString& path, bool folder) const;
    // The row menu, opened at `global_pos`; "删除文件" (or "删除文件夹") is
    // left out when `actions.delete_file` is empty.
    static QMenu* popup_row_menu(QWidget* parent, const QPoint& global_pos, RowActions actions);

private:
    const AppContext& ctx_;
};

}  // namespace vantorel
