#include "duplicates/view/duplicates_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeView>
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
    QWidget* bar = create_top_bar(tab);
    lay_out_tab(tab, bar, create_tree());
    create_menu();
}

QWidget* DuplicatesView::create_top_bar(QWidget* tab) {
    auto* bar = new QWidget(tab);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 15, 20, 15);
    duplicates_info_label =
        coloured_label(qstring(texts::kDuplicatesWaiting), app_font(11, true), colors_["text"]);
    duplicates_info_label->setObjectName(QStringLiteral("duplicates_info_label"));
    row->addWidget(duplicates_info_label);
    row->addStretch(1);
    row->addWidget(
        coloured_label(qstring(texts::kDuplicatesHint), app_font(9), colors_["text_muted"]));
    return bar;
}

QTreeView* DuplicatesView::create_tree() {
    model_ = new DuplicatesModel(this);
    // The toolkit's plain look, not the list style of the other lists.
    duplicates_tree = new QTreeView;
    duplicates_tree->setObjectName(QStringLiteral("duplicates_tree"));
    duplicates_tree->setModel(model_);
    duplicates_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    duplicates_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    duplicates_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    duplicates_tree->setUniformRowHeights(true);
    duplicates_tree->header()->setStretchLastSection(true);
    for (int column = 0; column < DuplicatesModel::kColumnCount; ++column) {
        duplicates_tree->setColumnWidth(column, kColumnWidths[column]);
    }
    duplicates_tree->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    duplicates_tree->viewport()->installEventFilter(this);
    // The Delete key does what the menu's delete does, and only when it may.
    install_row_keys(duplicates_tree, {[this] {
                                           if (delete_action->isEnabled())
                                               delete_action->trigger();
                                       },
                                       [this](const QPoint& pos) { show_duplicates_menu(pos); }});
    return duplicates_tree;
}

void DuplicatesView::create_menu() {
    duplicates_menu = new QMenu(duplicates_tree);
    duplicates_menu->setObjectName(QStringLiteral("duplicates_menu"));
    duplicates_menu->setTearOffEnabled(false);
    duplicates_menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; }")
                                       .arg(colors_["bg_card"], colors_["text"]));
    delete_action = duplicates_menu->addAction(QStringLiteral("✕ 删除此文件"));
    open_location_action = duplicates_menu->addAction(QStringLiteral("📁 打开文件位置"));
    duplicates_menu->addSeparator();
    duplicates_menu->addAction(QStringLiteral("取消"));  // only closes the menu
}

void DuplicatesView::update_progress_tree(const QString& message, const QString& detail) {
    model_->show_progress(message, detail);
    // The step text would be cut to "⚡ ..." in the narrow tree column; the
    // column widens for it while a search runs.
    const int tree = DuplicatesModel::kTreeColumn;
    duplicates_tree->resizeColumnToContents(tree);
    duplicates_tree->setColumnWidth(
        tree, std::max(tree_column_width(), duplicates_tree->columnWidth(tree)));
}

void DuplicatesView::show_waiting() {
    model_->clear();
    duplicates_tree->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    duplicates_info_label->setText(qstring(texts::kDuplicatesWaiting));
}

void DuplicatesView::update_duplicates_view(const DuplicateGroups& groups) {
    model_->show_groups(groups);
    duplicates_tree->setColumnWidth(DuplicatesModel::kTreeColumn, tree_column_width());
    if (groups.empty()) {
        duplicates_info_label->setText(qstring(texts::kNoDuplicates));
        return;
    }
    // Expanding each group right after the reset, while the view's layout is
    // still pending, only records the state, and the one layout that follows
    // places every row. expandAll() instead lays the list out again for each
    // group, which took seconds for ten thousand groups.
    const int group_rows = model_->rowCount();
    for (int row = 0; row < group_rows; ++row) {
        duplicates_tree->expand(model_->index(row, 0));
    }
    // Group rows carry their text in the tree column and nothing else, so
    // they span the row rather than being cut at the tree column's width.
    for (int row = 0; row < group_rows; ++row) {
        duplicates_tree->setFirstColumnSpanned(row, {}, true);
    }
    duplicates_info_label->setText(qstring(texts::duplicates_summary(groups)));
}

// A member's "✓" sits two indentation steps in (the groups' expand marks,
// then the members' level); 50 pixels left it a sliver, so the column takes
// what the mark needs beyond them, at whatever size the font is.
int DuplicatesView::tree_column_width() const {
    const int margin = duplicates_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const int mark = duplicates_tree->fontMetrics().horizontalAdvance(QStringLiteral("✓"));
    return std::max(kColumnWidths[DuplicatesModel::kTreeColumn],
                    2 * duplicates_tree->indentation() + mark + 2 * margin + 8);
}

void DuplicatesView::show_duplicates_menu(const QPoint& pos) {
    // Only the vertical position matters: any column of the row will do.
    const int x = duplicates_tree->header()->sectionViewportPosition(DuplicatesModel::kNameColumn);
    const QModelIndex index = duplicates_tree->indexAt(QPoint(x + 1, pos.y())).siblingAtColumn(0);
    if (!model_->member_at(index)) {
        return;
    }
    duplicates_tree->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    duplicates_menu->popup(duplicates_tree->viewport()->mapToGlobal(pos));
}

std::optional<DuplicateMember> DuplicatesView::selected_member() const {
    const QModelIndexList rows = duplicates_tree->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return model_->member_at(rows.constFirst());
}

bool DuplicatesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == duplicates_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            show_duplicates_menu(press->position().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantorel
