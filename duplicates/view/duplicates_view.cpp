#include "duplicates/view/duplicates_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "duplicates/core/duplicate_texts.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"
#include "ui/row_keys.h"

namespace vantorel {
namespace {

constexpr int kColumnWidths[DuplicatesModel::kColumnCount] = {50, 60, 250, 100, 400};

}  // namespace

DuplicatesView::DuplicatesView(const Palette& colors, QWidget* tab)
    : QObject(tab), colors_(colors) {
    auto* top = new QWidget(tab);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(create_top_bar(top));
    rows->addWidget(create_choice_row());
    lay_out_tab(tab, top, create_tree());
    create_menu();
    connect(duplicates_tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                model_->update_choice(selected, deselected);
                show_choice();
            });
}

QWidget* DuplicatesView::create_top_bar(QWidget* tab) {
    auto* bar = new QWidget(tab);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 15, 20, 15);
    duplicates_info_label_ = coloured_label(qstring(texts::kDuplicatesWaiting), app_font(11, true),
                                            colors_[Colour::text]);
    duplicates_info_label_->setObjectName(QStringLiteral("duplicates_info_label"));
    row->addWidget(duplicates_info_label_);
    row->addStretch(1);
    row->addWidget(
        coloured_label(qstring(texts::kDuplicatesHint), app_font(9), colors_[Colour::text_muted]));
    return bar;
}

// Small buttons in the look of the tab's bars: the rules on the left, the
// delete on the right, in the danger colour as every delete button.
QWidget* DuplicatesView::create_choice_row() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 15);
    row->setSpacing(5);
    const struct {
        QPushButton** button;
        const char* text;
        const char* name;
    } choices[] = {
        {&keep_newest_button_, "保留最新", "keep_newest_button"},
        {&keep_oldest_button_, "保留最旧", "keep_oldest_button"},
        {&keep_shortest_button_, "保留路径最短", "keep_shortest_button"},
        {&keep_first_button_, "保留第一个", "keep_first_button"},
        {&clear_choice_button_, "清除选择", "clear_choice_button"},
    };
    for (const auto& [button, text, name] : choices) {
        *button = new QPushButton(QString::fromUtf8(text));
        (*button)->setObjectName(QString::fromUtf8(name));
        style_button(*button, secondary_look(colors_, 12, 6, 9));
        row->addWidget(*button);
    }
    row->addStretch(1);
    delete_chosen_button_ = new QPushButton(QStringLiteral("✕ 删除选中"));
    delete_chosen_button_->setObjectName(QStringLiteral("delete_chosen_button"));
    style_button(delete_chosen_button_,
                 action_look(colors_[Colour::danger], fixed_colours::kRedPressed, 12, 6, 9));
    row->addWidget(delete_chosen_button_);

    const std::pair<QPushButton*, KeepRule> rules[] = {
        {keep_newest_button_, KeepRule::newest},
        {keep_oldest_button_, KeepRule::oldest},
        {keep_shortest_button_, KeepRule::shortest},
        {keep_first_button_, KeepRule::first},
    };
    for (const auto& [button, rule] : rules) {
        connect(button, &QPushButton::clicked, this, [this, rule = rule] { choose_by_rule(rule); });
    }
    connect(clear_choice_button_, &QPushButton::clicked, this, [this] { clear_choice(); });
    connect(delete_chosen_button_, &QPushButton::clicked, this,
            &DuplicatesView::delete_chosen_requested);
    return bar;
}

QTreeView* DuplicatesView::create_tree() {
    model_ = new DuplicatesModel(this);
    // The toolkit's plain look, not the list style of the other lists.
    duplicates_tree_ = new QTreeView;
    duplicates_tree_->setObjectName(QStringLiteral("duplicates_tree"));
    // The interface font on the view itself: Windows hands item views a font
    // of their own (its icon-title font) whenever its settings change, and
    // that would replace the application's.
    duplicates_tree_->setFont(app_font(10));
    duplicates_tree_->setModel(model_);
    duplicates_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    duplicates_tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    duplicates_tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    duplicates_tree_->setUniformRowHeights(true);
    duplicates_tree_->header()->setStretchLastSection(true);
    for (int column = 0; column < DuplicatesModel::kColumnCount; ++column) {
        duplicates_tree_->setColumnWidth(column, kColumnWidths[column]);
    }
    duplicates_tree_->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    duplicates_tree_->viewport()->installEventFilter(this);
    // The Delete key deletes the chosen copies together when several are
    // chosen, else does what the menu's delete does, and only when it may.
    install_row_keys(duplicates_tree_, {[this] {
                                            if (chosen_members().size() > 1) {
                                                delete_chosen_button_->click();
                                            } else if (delete_action_->isEnabled()) {
                                                delete_action_->trigger();
                                            }
                                        },
                                        [this](const QPoint& pos) { show_duplicates_menu(pos); }});
    return duplicates_tree_;
}

void DuplicatesView::create_menu() {
    duplicates_menu_ = new QMenu(duplicates_tree_);
    duplicates_menu_->setObjectName(QStringLiteral("duplicates_menu"));
    duplicates_menu_->setTearOffEnabled(false);
    duplicates_menu_->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; }")
                                        .arg(colors_[Colour::bg_card], colors_[Colour::text]));
    const auto add = [this](const QString& text, const char* name) {
        QAction* action = duplicates_menu_->addAction(text);
        action->setObjectName(QString::fromUtf8(name));
        return action;
    };
    delete_action_ = add(QStringLiteral("✕ 删除此文件"), "delete_action");
    delete_chosen_action_ = add(QStringLiteral("✕ 删除选中"), "delete_chosen_action");
    delete_chosen_action_->setVisible(false);
    open_location_action_ = add(QStringLiteral("📁 打开文件位置"), "open_location_action");
    duplicates_menu_->addSeparator();
    keep_folder_action_ = add(QStringLiteral("保留此文件夹中的副本"), "keep_folder_action");
    delete_folder_action_ = add(QStringLiteral("删除此文件夹中的副本"), "delete_folder_action");
    connect(delete_action_, &QAction::triggered, this, &DuplicatesView::delete_requested);
    connect(delete_chosen_action_, &QAction::triggered, this,
            &DuplicatesView::delete_chosen_requested);
    connect(open_location_action_, &QAction::triggered, this,
            &DuplicatesView::open_location_requested);
    connect(keep_folder_action_, &QAction::triggered, this,
            [this] { choose_by_folder(FolderRule::keep_inside); });
    connect(delete_folder_action_, &QAction::triggered, this,
            [this] { choose_by_folder(FolderRule::delete_inside); });
    duplicates_menu_->addSeparator();
    duplicates_menu_->addAction(QStringLiteral("取消"));  // only closes the menu
}

void DuplicatesView::update_progress_tree(const QString& message, const QString& detail) {
    clear_choice();
    model_->show_progress(message, detail);
    // The summary of the groups before would read as this search's.
    duplicates_info_label_->setText(qstring(texts::kFindStarted));
    if (stop_button() == nullptr) {
        auto* stop = new QPushButton(QStringLiteral("停止"));
        style_button(stop,
                     action_look(colors_[Colour::danger], fixed_colours::kRedPressed, 10, 0, 9));
        connect(stop, &QPushButton::clicked, this, &DuplicatesView::stop_clicked);
        duplicates_tree_->setIndexWidget(model_->index(0, DuplicatesModel::kSizeColumn), stop);
        // Built after the tab order was set: Tab reaches it right after the list.
        QWidget::setTabOrder(duplicates_tree_, stop);
    }
    // The step text would be cut to "⚡ ..." in the narrow tree column; the
    // column widens for it while a search runs.
    const int tree = DuplicatesModel::kTreeColumn;
    duplicates_tree_->resizeColumnToContents(tree);
    duplicates_tree_->setColumnWidth(
        tree, std::max(tree_column_width(), duplicates_tree_->columnWidth(tree)));
}

QPushButton* DuplicatesView::stop_button() const {
    if (!model_->shows_progress()) {
        return nullptr;
    }
    return qobject_cast<QPushButton*>(
        duplicates_tree_->indexWidget(model_->index(0, DuplicatesModel::kSizeColumn)));
}

void DuplicatesView::set_delete_available(bool available) {
    delete_action_->setEnabled(available);
}

void DuplicatesView::show_waiting() {
    model_->clear();
    duplicates_tree_->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    duplicates_info_label_->setText(qstring(texts::kDuplicatesWaiting));
}

void DuplicatesView::show_stopped() {
    show_waiting();
    duplicates_info_label_->setText(qstring(texts::kSearchStopped));
}

void DuplicatesView::show_failed() {
    show_waiting();
    duplicates_info_label_->setText(qstring(texts::kFindFailedStatus));
}

void DuplicatesView::update_duplicates_view(const DuplicateGroups& groups) {
    model_->show_groups(groups);
    duplicates_tree_->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    if (groups.empty()) {
        duplicates_info_label_->setText(qstring(texts::kNoDuplicates));
        return;
    }
    // Expanding each group right after the reset, while the view's layout is
    // still pending, only records the state, and the one layout that follows
    // places every row. expandAll() instead lays the list out again for each
    // group, which took seconds for ten thousand groups.
    const int group_rows = model_->rowCount();
    for (int row = 0; row < group_rows; ++row) {
        duplicates_tree_->expand(model_->index(row, 0));
    }
    // Group rows carry their text in the tree column and nothing else, so
    // they span the row rather than being cut at the tree column's width.
    for (int row = 0; row < group_rows; ++row) {
        duplicates_tree_->setFirstColumnSpanned(row, {}, true);
    }
    duplicates_info_label_->setText(qstring(texts::duplicates_summary(groups)));
}

// A member's "✓" sits two indentation steps in (the groups' expand marks,
// then the members' level); 50 pixels left it a sliver, so the column takes
// what the mark needs beyond them, at whatever size the font is.
int DuplicatesView::tree_column_width() const {
    const int margin = duplicates_tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const int mark = duplicates_tree_->fontMetrics().horizontalAdvance(QStringLiteral("✓"));
    return std::max(kColumnWidths[DuplicatesModel::kTreeColumn],
                    2 * duplicates_tree_->indentation() + mark + 2 * margin + 8);
}

void DuplicatesView::show_duplicates_menu(const QPoint& pos) {
    // Only the vertical position matters: any column of the row will do.
    const int x = duplicates_tree_->header()->sectionViewportPosition(DuplicatesModel::kNameColumn);
    const QModelIndex index = duplicates_tree_->indexAt(QPoint(x + 1, pos.y())).siblingAtColumn(0);
    if (!model_->member_at(index)) {
        return;
    }
    // On a member of a choice of several, the choice stays and the menu can
    // delete it whole; elsewhere the row becomes the only choice.
    QItemSelectionModel* selection = duplicates_tree_->selectionModel();
    const bool in_choice = selection->isSelected(index) && chosen_members().size() > 1;
    selection->setCurrentIndex(
        index, in_choice ? QItemSelectionModel::NoUpdate
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    delete_chosen_action_->setVisible(in_choice);
    duplicates_menu_->popup(duplicates_tree_->viewport()->mapToGlobal(pos));
}

std::optional<DuplicateMember> DuplicatesView::selected_member() const {
    const QModelIndex current = duplicates_tree_->currentIndex();
    if (duplicates_tree_->selectionModel()->isSelected(current)) {
        return model_->member_at(current.siblingAtColumn(0));
    }
    const std::vector<DuplicateMember> chosen = chosen_members();
    if (chosen.empty()) {
        return std::nullopt;
    }
    return chosen.front();
}

// Read from the selection's ranges rather than selectedRows(), which tests
// every row against every range: seconds for a choice in ten thousand
// groups.
std::vector<DuplicateMember> DuplicatesView::chosen_members() const {
    std::vector<std::pair<int, int>> rows;  // (group, member)
    for (const QItemSelectionRange& range : duplicates_tree_->selectionModel()->selection()) {
        const QModelIndex group = range.parent();
        if (!group.isValid()) {
            continue;  // group rows and the progress row are not members
        }
        for (int member = range.top(); member <= range.bottom(); ++member) {
            rows.emplace_back(group.row(), member);
        }
    }
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const DuplicateGroups& groups = model_->groups();
    std::vector<DuplicateMember> chosen;
    chosen.reserve(rows.size());
    for (const auto& [group, member] : rows) {
        const DuplicateGroup& shown = groups[static_cast<std::size_t>(group)];
        chosen.push_back({shown.id, shown.members[static_cast<std::size_t>(member)]});
    }
    return chosen;
}

void DuplicatesView::choose_by_rule(KeepRule rule) {
    choose(members_to_delete(model_->groups(), rule));
}

void DuplicatesView::choose_by_folder(FolderRule rule) {
    const std::optional<DuplicateMember> member = selected_member();
    if (member) {
        choose(members_to_delete(model_->groups(), folder_of(*member->record), rule));
    }
}

void DuplicatesView::choose(const std::vector<MemberPosition>& positions) {
    // Members next to each other in a group make one range: at most two per
    // group, whichever member is kept.
    QItemSelection selection;
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t last = i;
        while (last + 1 < positions.size() && positions[last + 1].group == positions[i].group &&
               positions[last + 1].member == positions[last].member + 1) {
            ++last;
        }
        const QModelIndex group = model_->index(static_cast<int>(positions[i].group), 0);
        selection.append(
            QItemSelectionRange(model_->index(static_cast<int>(positions[i].member), 0, group),
                                model_->index(static_cast<int>(positions[last].member),
                                              DuplicatesModel::kColumnCount - 1, group)));
        i = last + 1;
    }
    // Cleared first: replacing one large choice by another in one call has
    // the selection model compare every old range with every new one.
    duplicates_tree_->selectionModel()->clearSelection();
    duplicates_tree_->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void DuplicatesView::clear_choice() {
    duplicates_tree_->selectionModel()->clearSelection();
}

void DuplicatesView::show_choice() {
    const DuplicateGroups& groups = model_->groups();
    if (model_->shows_progress() || groups.empty()) {
        return;
    }
    const texts::ChoiceSummary choice = model_->choice_summary();
    duplicates_info_label_->setText(qstring(choice.chosen == 0 ? texts::duplicates_summary(groups)
                                                               : texts::chosen_summary(choice)));
}

bool DuplicatesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == duplicates_tree_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            show_duplicates_menu(press->position().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantorel
