#pragma once
// Tab 0, "所有文件": the catalogue as a list, filtered by name while typing,
// with per-file actions in a pop-up menu and on double click.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "catalogue/view/files_model.h"
#include "ui/app_context.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;

namespace vantorel {

class FilesView : public QObject {
    Q_OBJECT
public:
    explicit FilesView(const AppContext& context);

    // Builds the tab inside `parent`.
    void create_files_view(QWidget* parent);

    void update_files_view();
    void filter_files();
    void show_context_menu(const QPoint& viewport_pos);
    void open_file_from_tree();
    void open_folder();
    void copy_path();
    void delete_file();
    // The Delete key: `delete_file` for one selected row; for several, the
    // batch delete, asked for with `delete_many_requested`.
    void delete_selection();

    // The row actions on any file (or folder, for the first three), shared
    // with the other views that list the catalogue's files.
    struct RowActions {
        std::function<void()> open, open_folder, copy_path, delete_file;
        // The row is a folder's: "打开文件夹" and "删除文件夹".
        bool folder = false;
    };
    // The row menu, opened at `global_pos`; "删除文件" (or "删除文件夹") is
    // left out when `actions.delete_file` is empty.
    static QMenu* popup_row_menu(QWidget* parent, const QPoint& global_pos, RowActions actions);
    void open_path(const NativeString& path);
    void open_parent_folder(const NativeString& path);
    void copy_path_text(const NativeString& path);
    // Asks, deletes through the guarded door, and takes the file off the
    // list and the catalogue. True when it went.
    bool delete_record(const RecordPtr& record);

    // Lists only files of `type` (with the name filter), shown as a chip
    // "类型: {type} ✕" beside the search entry; nothing lists every type.
    void set_type_filter(std::optional<FileType> type);

    QLineEdit* search_entry = nullptr;
    QTreeView* files_tree = nullptr;
    QPushButton* rename_button = nullptr;
    QPushButton* copy_button = nullptr;
    QPushButton* delete_button = nullptr;
    QPushButton* type_chip = nullptr;  // shown while a type filter is on
    FilesModel& model() { return model_; }
    // Removes the rows of `paths` (files deleted), keeping the scroll
    // position, the current row and the selection of the rows that stay.
    void remove_rows_of(const std::vector<NativeString>& paths);
    // The records of the selected rows, in display order.
    std::vector<RecordPtr> selected_records() const;
    // The scanned folder the listed files lie below.
    NativeString scanned_folder() const { return ctx_.state.files_data->root(); }
    // The menu opened by the last right click, while it is open.
    QMenu* context_menu() const { return context_menu_; }

signals:
    void delete_many_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_toolbar();
    QWidget* create_type_chip();
    bool several_selected() const;
    // The record of the first selected row in list order, if any.
    RecordPtr first_selected() const;

    const AppContext& ctx_;
    FilesModel model_;
    QPointer<QMenu> context_menu_;
    std::optional<FileType> type_filter_;
};

}  // namespace vantorel
