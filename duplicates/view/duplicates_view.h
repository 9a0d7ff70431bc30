#pragma once
// Tab 1, "重复文件": the summary line, the hint, the grouped list and its
// pop-up menu. It shows what it is given; the controller decides what.

#include <QObject>
#include <optional>

#include "duplicates/view/duplicates_model.h"
#include "ui/palette.h"

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QTreeView;
class QWidget;

namespace vantorel {

class DuplicatesView final : public QObject {
    Q_OBJECT
public:
    // create_duplicates_view: builds the tab's widgets inside `tab`.
    DuplicatesView(const Palette& colors, QWidget* tab);

    QLabel* duplicates_info_label = nullptr;
    QTreeView* duplicates_tree = nullptr;
    QMenu* duplicates_menu = nullptr;
    QAction* delete_action = nullptr;         // "✕ 删除此文件"
    QAction* open_location_action = nullptr;  // "📁 打开文件位置"

    DuplicatesModel& model() { return *model_; }

    // Replaces every row by the progress row "⚡ {message}".
    void update_progress_tree(const QString& message, const QString& detail = {});
    // Back to the first state: no rows, "等待扫描重复文件...".
    void show_waiting();
    // Rebuilds the list from `groups`, groups expanded and numbered from 1,
    // and sets the summary line.
    void update_duplicates_view(const DuplicateGroups& groups);
    // Opens the menu for the row at `pos` (list viewport coordinates) if it
    // is a member row, which then becomes the only selection.
    void show_duplicates_menu(const QPoint& pos);
    // The member of the first selected row, if that row is a member row.
    std::optional<DuplicateMember> selected_member() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_top_bar(QWidget* tab);
    QTreeView* create_tree();
    void create_menu();
    // Wide enough for a member's "✓" after the indentation.
    int tree_column_width() const;

    const Palette& colors_;
    DuplicatesModel* model_ = nullptr;
};

}  // namespace vantorel
