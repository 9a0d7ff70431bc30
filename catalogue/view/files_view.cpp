/*
 * Builds and runs the all-files tab: a toolbar with the search entry, type chip and batch buttons
 * above a list backed by FilesModel. Each keystroke or type change rebuilds the shown rows from a
 * fresh catalogue snapshot. Single-row actions go through the shared FileActions on the topmost
 * selected row, while batch buttons and multi-row deletes are only signalled out. Deletions made
 * anywhere come back through the removals hub and drop rows here. create_files_view must run
 * before removals, filtering or menus reach the view, as they use the tree and chip it creates.
 */
#include "catalogue/view/files_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "catalogue/core/name_filter.h"
#include "catalogue/view/row_runs.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"
#include "ui/row_keys.h"

namespace vantorel {
namespace {

// One width per column, in the Column enum's order: the "✓" column, name, type, size, time, path.
constexpr int kColumnWidths[] = {30, 250, 100, 120, 180, 450};

}  // namespace

FilesView::FilesView(const AppContext& context, const FileActions& actions)
    : ctx_(context), actions_(actions) {
    // Every deletion announced through the removals hub, whether from this tab or another, drops
    // the matching rows here.
    connect(&ctx_.state.removals, &FileRemovals::files_gone, this,
            [this](const std::vector<NativeString>& paths) { remove_rows_of(paths); });
}

void FilesView::create_files_view(QWidget* parent) {
    files_tree_ = new QTreeView;
    files_tree_->setObjectName(QStringLiteral("files_tree"));
    apply_list_style(files_tree_);
    files_tree_->setModel(&model_);
    files_tree_->setRootIsDecorated(false);
    files_tree_->setUniformRowHeights(true);  // lets a million rows lay out at once
    files_tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    files_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    files_tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files_tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The path column takes the spare width, so a selected row is marked to the
    // list's right edge.
    files_tree_->header()->setStretchLastSection(true);
    make_sortable(files_tree_);
    for (int column = 0; column < FilesModel::kColumnCount; ++column) {
        files_tree_->setColumnWidth(column, kColumnWidths[column]);
    }
    // The filter watches the viewport, not the tree itself, because a scroll area's mouse presses
    // arrive at its viewport.
    files_tree_->viewport()->installEventFilter(this);
    connect(files_tree_, &QTreeView::doubleClicked, this, [this] { open_file_from_tree(); });
    // Delete goes to delete_selection; the second callback opens the row menu at a viewport point.
    install_row_keys(files_tree_, {[this] { delete_selection(); },
                                   [this](const QPoint& pos) { show_context_menu(pos); }});
    lay_out_tab(parent, create_toolbar(), files_tree_);
}

QWidget* FilesView::create_toolbar() {
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(0);

    row->addWidget(
        coloured_label(QStringLiteral("搜索"), app_font(10, true), ctx_.colors[Colour::text]));
    row->addSpacing(10);
    search_entry_ = new QLineEdit;
    search_entry_->setObjectName(QStringLiteral("search_entry"));
    search_entry_->setFont(app_font(10));
    search_entry_->setFrame(false);
    search_entry_->setTextMargins(4, 6, 4, 6);
    // The entry's key releases rerun the name filter after each keystroke.
    search_entry_->installEventFilter(this);
    row->addWidget(search_entry_, 1);
    row->addWidget(create_type_chip());
    row->addSpacing(10);

    const ActionButton buttons[] = {
        {&rename_button_, "✎ 重命名", ctx_.colors[Colour::primary],
         ctx_.colors[Colour::primary_dark], "rename_button"},
        {&copy_button_, "⎘ 复制", ctx_.colors[Colour::success], fixed_colours::kGreenPressed,
         "copy_button"},
        {&delete_button_, "✕ 删除", ctx_.colors[Colour::danger], fixed_colours::kRedPressed,
         "delete_button"},
    };
    // add_action_buttons fills rename_button_, copy_button_ and delete_button_ through the
    // pointers in the table, so the connects must come after it.
    add_action_buttons(row, buttons, 12, 6, 9);
    // The buttons only emit signals; the batch work is done by whoever listens to them.
    connect(rename_button_, &QPushButton::clicked, this, &FilesView::rename_requested);
    connect(copy_button_, &QPushButton::clicked, this, &FilesView::copy_requested);
    connect(delete_button_, &QPushButton::clicked, this, &FilesView::delete_requested);
    return toolbar;
}

// A removable chip naming the type filter, hidden while there is none.
QWidget* FilesView::create_type_chip() {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(8, 0, 0, 0);
    type_chip_ = new QPushButton;
    type_chip_->setObjectName(QStringLiteral("type_chip"));
    style_button(type_chip_, action_look(ctx_.colors[Colour::primary],
                                         ctx_.colors[Colour::primary_dark], 10, 4, 9));
    connect(type_chip_, &QPushButton::clicked, this, [this] { set_type_filter(std::nullopt); });
    row->addWidget(type_chip_);
    // The holder, not the chip, is shown or hidden, so its left margin comes and goes with the
    // chip; it stays hidden until set_type_filter sets a type.
    holder->hide();
    return holder;
}

bool FilesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_entry_ && event->type() == QEvent::KeyRelease) {
        // Not consumed: the event still goes on to the entry.
        filter_files();
    } else if (files_tree_ != nullptr && watched == files_tree_->viewport() &&
               event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            show_context_menu(mouse->position().toPoint());
            // Consumed, so the view's own press handling does not change the selection that
            // show_context_menu has just set.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FilesView::update_files_view() {
    // The whole catalogue: no filter applies, nor its chip.
    type_filter_.reset();
    // The holder from create_type_chip, which carries the chip's margin.
    type_chip_->parentWidget()->hide();
    model_.set_records(ctx_.state.files_data->snapshot());
}

void FilesView::remove_rows_of(const std::vector<NativeString>& paths) {
    // The selection is set aside as plain rows while the rows go, then put
    // back where they moved: kept as it is, it would follow every run.
    QItemSelectionModel* selection = files_tree_->selectionModel();
    // Example: rows 7 and 8 selected and row 2 removed; the removal moves them up by one, and the
    // selection comes back on rows 6 and 7.
    const std::vector<RowRun> selected = selected_runs(selection->selection());
    selection->clearSelection();
    // The runs are given in row numbers from before the removal, which is what
    // selection_after_removal needs to shift the saved runs.
    const std::vector<RowRun> removed = model_.remove_paths(paths);
    selection->select(selection_after_removal(selected, removed, model_),
                      QItemSelectionModel::Select);
}

void FilesView::filter_files() {
    const std::string needle = search_needle(search_entry_->text().toStdString());
    Records records = ctx_.state.files_data->snapshot();
    // Positions into this snapshot; keep_type narrows them in place, and set_rows puts them in the
    // current sort order before showing them.
    std::vector<std::uint32_t> rows = filter_by_name(records, needle);
    if (type_filter_) {
        keep_type(records, rows, *type_filter_);
    }
    model_.set_rows(std::move(records), std::move(rows));
}

void FilesView::show_context_menu(const QPoint& viewport_pos) {
    const QModelIndex index = files_tree_->indexAt(viewport_pos);
    if (!index.isValid()) {
        return;
    }
    // The clicked row alone becomes the selection and the current row, so the menu's actions,
    // which use first_selected, act on the row under the pointer.
    files_tree_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    files_tree_->setCurrentIndex(index);
    // Kept in a QPointer, which turns null once the menu deletes itself on closing.
    context_menu_ =
        FileActions::popup_row_menu(files_tree_, files_tree_->viewport()->mapToGlobal(viewport_pos),
                                    {[this] { open_file_from_tree(); }, [this] { open_folder(); },
                                     [this] { copy_path(); }, [this] { delete_file(); }});
}

std::vector<RecordPtr> FilesView::selected_records() const {
    std::vector<int> rows;
    for (const QModelIndex& index : files_tree_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // selectedRows follows the order of selection, not of the list; sorting the row numbers gives
    // display order.
    std::ranges::sort(rows);
    std::vector<RecordPtr> records;
    records.reserve(rows.size());
    for (int row : rows) {
        records.push_back(model_.record_at(row));
    }
    return records;
}

RecordPtr FilesView::first_selected() const {
    const QModelIndexList rows = files_tree_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return {};
    }
    const auto first = std::min_element(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.row() < b.row(); });
    return model_.record_at(first->row());
}

void FilesView::open_file_from_tree() {
    if (const RecordPtr record = first_selected()) {
        actions_.open_path(record->path());
    }
}

void FilesView::open_folder() {
    if (const RecordPtr record = first_selected()) {
        actions_.open_parent_folder(record->path());
    }
}

void FilesView::copy_path() {
    if (const RecordPtr record = first_selected()) {
        actions_.copy_path_text(record->path());
    }
}

void FilesView::delete_file() {
    if (const RecordPtr record = first_selected()) {
        actions_.delete_record(record);
    }
}

// Counted on the selection's ranges: asking for every selected row would
// take a while for a selection of a million.
bool FilesView::several_selected() const {
    const QItemSelection selection = files_tree_->selectionModel()->selection();
    int rows = 0;
    for (const QItemSelectionRange& range : selection) {
        // With whole rows selected, a range's height is its number of rows; two one-row ranges
        // already reach 2 and return true.
        rows += range.height();
        if (rows > 1) {
            return true;
        }
    }
    return false;
}

void FilesView::delete_selection() {
    if (several_selected()) {
        emit delete_requested();
    } else {
        delete_file();
    }
}

void FilesView::set_type_filter(std::optional<FileType> type) {
    type_filter_ = type;
    if (type) {
        // The text changes only when a type is set; clearing leaves the old text, hidden along
        // with the holder.
        type_chip_->setText(QStringLiteral("类型: %1 ✕").arg(qstring(type_name(*type))));
    }
    type_chip_->parentWidget()->setVisible(type.has_value());
    // Reapplies the name filter together with the new type, or with none.
    filter_files();
}

}  // namespace vantorel
