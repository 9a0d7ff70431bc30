#pragma once
// Tab 5, "📂 空间分布": where the space of the scanned folder goes. The
// folder tree with sizes beside (or, in a narrow window, above) the
// treemap of the folder chosen in it; both lead to the files, with the
// file actions' row menu, and to deleting files and folders. Sizes are
// the space taken on disk, or the files' bytes at the user's choice. Every
// delete in the app takes its share off the totals at once.

#include <QObject>
#include <memory>
#include <optional>

#include "space/view/folder_history.h"
#include "space/view/folder_tree_model.h"
#include "space/view/space_deletion.h"
#include "ui/app_context.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTreeView;

namespace vantorel {

class FileActions;
class TreemapWidget;

class SpaceView : public QObject {
    Q_OBJECT
public:
    using Node = FolderTreeModel::Node;

    // `actions` must outlive the view.
    SpaceView(const AppContext& context, const FileActions& actions);

    void create_space_view(QWidget* parent);
    // Sums up the catalogue of the scan just completed.
    void update_space_view();

    // Makes `folder` the treemap's root and selects it in the tree.
    void open_folder(std::uint32_t folder);
    // "⬆ 上一级": the folder above the treemap's root.
    void go_up();
    // The folders shown before and after, as a browser's back and forward.
    void go_back();
    void go_forward();
    // Selects the row of `node`, opening the folders above it.
    void select_in_tree(Node node);
    // The Delete key: deletes the selected rows after asking.
    void delete_selected();
    void show_row_menu(Node node, const QPoint& global_pos);
    // "按占用空间" or "按大小": what the shares, the bars and the map measure.
    void set_measure(SpaceMeasure measure);
    // A click on a legend entry: its type is highlighted in the map and the
    // tree lists only its files; a second click shows all again.
    void toggle_type(FileType type);

    FolderTreeModel& model() { return model_; }
    const FolderTotals* totals() const { return totals_.get(); }
    SpaceDeletion& deletion() { return deletion_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_toolbar();
    QWidget* create_measure_switch();
    QWidget* create_body();
    QWidget* create_legend();
    void add_shortcuts(QWidget* tab);
    void update_legend();
    void follow_tree(const QModelIndex& current);
    void show_treemap_of(std::uint32_t folder);
    void update_path_bar();
    void update_summary();
    void fit_columns();
    void fit_name_column();
    void fit_orientation();
    bool drill_down();
    bool below_treemap_root(std::uint32_t folder) const;
    bool handle_mouse_button(const QMouseEvent& mouse);
    NativeString path_of(Node node) const;
    std::vector<Node> selected_nodes() const;
    void files_gone(const std::vector<NativeString>& paths);
    void folders_gone(const std::vector<NativeString>& paths);
    void after_removals();

    const AppContext& ctx_;
    const FileActions& actions_;
    FolderTreeModel model_;
    // Their object names begin with "space_", but the treemap's ("treemap").
    QTreeView* folder_tree_ = nullptr;
    TreemapWidget* treemap_ = nullptr;
    QPushButton* up_button_ = nullptr;
    QPushButton* allocated_button_ = nullptr;
    QPushButton* size_button_ = nullptr;
    QLabel* path_bar_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* legend_ = nullptr;
    QSplitter* splitter_ = nullptr;
    std::shared_ptr<FolderTotals> totals_;
    FolderHistory history_;
    SpaceDeletion deletion_;
    std::optional<FileType> type_shown_;
    // A row chosen from the treemap, or by drilling down, is marked in the
    // treemap, which keeps its root.
    bool keep_root_ = false;
    // Going back or forward: the history is not added to.
    bool retracing_ = false;
};

}  // namespace vantorel
