#pragma once
// Tab 0, "所有文件": the catalogue as a list, filtered by name while typing,
// with per-file actions in a pop-up menu and on double click.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <optional>

#include "catalogue/view/file_actions.h"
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
    // `actions` must outlive the view.
    FilesView(const AppContext& context, const FileActions& actions);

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
    // batch delete, asked for with `delete_requested`.
    void delete_selection();

    // Lists only files of `type` (with the name filter), shown as a chip
    // "类型: {type} ✕" beside the search entry; nothing lists every type.
    void set_type_filter(std::optional<FileType> type);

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
    // Batch operations on the selected rows, as the user asked for them.
    void rename_requested();  // "✎ 重命名"
    void copy_requested();    // "⎘ 复制"
    void delete_requested();  // "✕ 删除", or the Delete key on several rows

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_toolbar();
    QWidget* create_type_chip();
    bool several_selected() const;
    // The record of the first selected row in list order, if any.
    RecordPtr first_selected() const;

    const AppContext& ctx_;
    const FileActions& actions_;
    FilesModel model_;
    QLineEdit* search_entry_ = nullptr;
    QTreeView* files_tree_ = nullptr;
    QPushButton* rename_button_ = nullptr;
    QPushButton* copy_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QPushButton* type_chip_ = nullptr;  // shown while a type filter is on
    QPointer<QMenu> context_menu_;
    std::optional<FileType> type_filter_;
};

}  // namespace vantorel
