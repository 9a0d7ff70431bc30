#pragma once
// Tab 5, "📂 空间分布": where the space of the scanned folder goes. The
// folder tree with sizes on the left, the treemap of the folder chosen in it
// on the right; both lead to the files, with the all-files tab's row menu.
// Every delete in the app takes its bytes off the totals at once.

#include <QObject>
#include <memory>

#include "space/view/folder_tree_model.h"
#include "ui/app_context.h"

class QLabel;
class QPushButton;
class QTreeView;

namespace vantorel {

class FilesView;
class TreemapWidget;

class SpaceView : public QObject {
    Q_OBJECT
public:
    using Node = FolderTreeModel::Node;

    // The row actions are those of `files`, which must outlive the view.
    SpaceView(const AppContext& context, FilesView& files);

    void create_space_view(QWidget* parent);
    // Sums up the catalogue of the scan just completed.
    void update_space_view();

    // Makes `folder` the treemap's root and selects it in the tree.
    void open_folder(std::uint32_t folder);
    // "⬆ 上一级": the folder above the treemap's root.
    void go_up();
    // Selects the row of `node`, opening the folders above it.
    void select_in_tree(Node node);
    // The Delete key: deletes the selected file after asking.
    void delete_selected();
    void show_row_menu(Node node, const QPoint& global_pos);

    QTreeView* folder_tree = nullptr;
    TreemapWidget* treemap = nullptr;
    QPushButton* up_button = nullptr;
    QLabel* path_bar = nullptr;
    FolderTreeModel& model() { return model_; }
    const FolderTotals* totals() const { return totals_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_toolbar();
    QWidget* create_body();
    QWidget* create_legend();
    void follow_tree(const QModelIndex& current);
    void show_treemap_of(std::uint32_t folder);
    void update_path_bar();
    void fit_name_column();
    bool drill_down();
    bool below_treemap_root(std::uint32_t folder) const;
    NativeString path_of(Node node) const;
    void files_gone(const std::vector<NativeString>& paths);
    void folders_gone(const std::vector<NativeString>& paths);
    void after_removals();

    const AppContext& ctx_;
    FilesView& files_;
    FolderTreeModel model_;
    std::shared_ptr<FolderTotals> totals_;
    // A row chosen from the treemap, or by drilling down, is marked in the
    // treemap, which keeps its root.
    bool keep_root_ = false;
};

}  // namespace vantorel
