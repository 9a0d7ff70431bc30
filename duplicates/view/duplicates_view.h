#pragma once
// Tab 1, "重复文件": the summary line, the hint, the row of choosing and
// deleting buttons, the grouped list and its pop-up menu. It shows what it
// is given and keeps the choice of copies; the controller decides the rest.

#include <QObject>
#include <optional>
#include <vector>

#include "duplicates/core/keep_rules.h"
#include "duplicates/view/duplicates_model.h"
#include "ui/palette.h"

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;
class QTreeView;
class QWidget;

namespace vantorel {

class DuplicatesView final : public QObject {
    Q_OBJECT
public:
    // create_duplicates_view: builds the tab's widgets inside `tab`.
    DuplicatesView(const Palette& colors, QWidget* tab);

    DuplicatesModel& model() { return *model_; }

    // Replaces every row by the progress row "⚡ {message}", which offers
    // "停止" (`stop_clicked`).
    void update_progress_tree(const QString& message, const QString& detail = {});
    // The progress row's "停止", while the row is shown.
    QPushButton* stop_button() const;
    // Back to the first state: no rows, "等待扫描重复文件...".
    void show_waiting();
    // No rows, "已停止查找".
    void show_stopped();
    // No rows, "查找失败".
    void show_failed();
    // Rebuilds the list from `groups`, groups expanded and numbered from 1,
    // and sets the summary line.
    void update_duplicates_view(const DuplicateGroups& groups);
    // Opens the menu for the row at `pos` (list viewport coordinates) if it
    // is a member row, which then becomes the only selection.
    void show_duplicates_menu(const QPoint& pos);
    // The member the menu was opened on, or else the first chosen one.
    std::optional<DuplicateMember> selected_member() const;
    // Every chosen member, in the list's order.
    std::vector<DuplicateMember> chosen_members() const;
    // Chooses, in every group, every member but the one `rule` keeps.
    void choose_by_rule(KeepRule rule);
    // Chooses by the folder holding the selected member: in every group
    // with members at or below it, the members `rule` lets go.
    void choose_by_folder(FolderRule rule);
    void clear_choice();
    // Whether the menu's "✕ 删除此文件" may be used: not while a delete waits
    // for its check.
    void set_delete_available(bool available);

signals:
    void stop_clicked();
    // What the user asked for, for the controller to do.
    void delete_requested();         // the menu's "✕ 删除此文件"
    void open_location_requested();  // the menu's "📁 打开文件位置"
    void delete_chosen_requested();  // "✕ 删除选中", on the button row or in the menu

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create_top_bar(QWidget* tab);
    QWidget* create_choice_row();
    QTreeView* create_tree();
    void create_menu();
    // Wide enough for a member's "✓" after the indentation.
    int tree_column_width() const;
    // Replaces the choice by the members at `positions`.
    void choose(const std::vector<MemberPosition>& positions);
    // The summary line: the choice while there is one, the groups otherwise.
    void show_choice();

    const Palette& colors_;
    DuplicatesModel* model_ = nullptr;
    QLabel* duplicates_info_label_ = nullptr;
    QTreeView* duplicates_tree_ = nullptr;
    QMenu* duplicates_menu_ = nullptr;
    QAction* delete_action_ = nullptr;         // "✕ 删除此文件"
    QAction* open_location_action_ = nullptr;  // "📁 打开文件位置"
    // "✕ 删除选中": shown in the menu only while several members are chosen.
    QAction* delete_chosen_action_ = nullptr;
    // "保留此文件夹中的副本" and "删除此文件夹中的副本": choose by the folder
    // of the member the menu was opened on.
    QAction* keep_folder_action_ = nullptr;
    QAction* delete_folder_action_ = nullptr;
    // The button row above the list.
    QPushButton* keep_newest_button_ = nullptr;    // "保留最新"
    QPushButton* keep_oldest_button_ = nullptr;    // "保留最旧"
    QPushButton* keep_shortest_button_ = nullptr;  // "保留路径最短"
    QPushButton* keep_first_button_ = nullptr;     // "保留第一个"
    QPushButton* clear_choice_button_ = nullptr;   // "清除选择"
    QPushButton* delete_chosen_button_ = nullptr;  // "✕ 删除选中"
};

}  // namespace vantorel
