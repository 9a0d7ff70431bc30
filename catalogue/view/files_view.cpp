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

constexpr int kColumnWidths[] = {30, 250, 100, 120, 180, 450};

}  // namespace

FilesView::FilesView(const AppContext& context, const FileActions& actions)
    : ctx_(context), actions_(actions) {
    connect(&ctx_.state.removals, &FileRemovals::files_gone, this,
            [this](const std::vector<NativeString>& paths) { remove_rows_of(paths); });
}

void FilesView::create_files_view(QWidget* parent) {
    files_tree = new QTreeView;
    files_tree->setObjectName(QStringLiteral("files_tree"));
    apply_list_style(files_tree);
    files_tree->setModel(&model_);
    files_tree->setRootIsDecorated(false);
    files_tree->setUniformRowHeights(true);  // lets a million rows lay out at once
    files_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    files_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    files_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The path column takes the spare width, so a selected row is marked to the
    // list's right edge.
    files_tree->header()->setStretchLastSection(true);
    make_sortable(files_tree);
    for (int column = 0; column < FilesModel::kColumnCount; ++column) {
        files_tree->setColumnWidth(column, kColumnWidths[column]);
    }
    files_tree->viewport()->installEventFilter(this);
    connect(files_tree, &QTreeView::doubleClicked, this, [this] { open_file_from_tree(); });
    install_row_keys(files_tree, {[this] { delete_selection(); },
                                  [this](const QPoint& pos) { show_context_menu(pos); }});
    lay_out_tab(parent, create_toolbar(), files_tree);
}

QWidget* FilesView::create_toolbar() {
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(0);

    row->addWidget(
        coloured_label(QStringLiteral("搜索"), app_font(10, true), ctx_.colors[Colour::text]));
    row->addSpacing(10);
    search_entry = new QLineEdit;
    search_entry->setObjectName(QStringLiteral("search_entry"));
    search_entry->setFont(app_font(10));
    search_entry->setFrame(false);
    search_entry->setTextMargins(4, 6, 4, 6);
    search_entry->installEventFilter(this);
    row->addWidget(search_entry, 1);
    row->addWidget(create_type_chip());
    row->addSpacing(10);

    const ActionButton buttons[] = {
        {&rename_button, "✎ 重命名", ctx_.colors[Colour::primary],
         ctx_.colors[Colour::primary_dark]},
        {&copy_button, "⎘ 复制", ctx_.colors[Colour::success], fixed_colours::kGreenPressed},
        {&delete_button, "✕ 删除", ctx_.colors[Colour::danger], fixed_colours::kRedPressed},
    };
    add_action_buttons(row, buttons, 12, 6, 9);
    return toolbar;
}

// A removable chip naming the type filter, hidden while there is none.
QWidget* FilesView::create_type_chip() {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(8, 0, 0, 0);
    type_chip = new QPushButton;
    type_chip->setObjectName(QStringLiteral("type_chip"));
    style_button(type_chip, action_look(ctx_.colors[Colour::primary],
                                        ctx_.colors[Colour::primary_dark], 10, 4, 9));
    connect(type_chip, &QPushButton::clicked, this, [this] { set_type_filter(std::nullopt); });
    row->addWidget(type_chip);
    holder->hide();
    return holder;
}

bool FilesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_entry && event->type() == QEvent::KeyRelease) {
        filter_files();
    } else if (files_tree != nullptr && watched == files_tree->viewport() &&
               event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            show_context_menu(mouse->position().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FilesView::update_files_view() {
    // The whole catalogue: no filter applies, nor its chip.
    type_filter_.reset();
    type_chip->parentWidget()->hide();
    model_.set_records(ctx_.state.files_data->snapshot());
}

void FilesView::remove_rows_of(const std::vector<NativeString>& paths) {
    // The selection is set aside as plain rows while the rows go, then put
    // back where they moved: kept as it is, it would follow every run.
    QItemSelectionModel* selection = files_tree->selectionModel();
    const std::vector<RowRun> selected = selected_runs(selection->selection());
    selection->clearSelection();
    const std::vector<RowRun> removed = model_.remove_paths(paths);
    selection->select(selection_after_removal(selected, removed, model_),
                      QItemSelectionModel::Select);
}

void FilesView::filter_files() {
    const std::string needle = search_needle(search_entry->text().toStdString());
    Records records = ctx_.state.files_data->snapshot();
    std::vector<std::uint32_t> rows = filter_by_name(records, needle);
    if (type_filter_) {
        keep_type(records, rows, *type_filter_);
    }
    model_.set_rows(std::move(records), std::move(rows));
}

void FilesView::show_context_menu(const QPoint& viewport_pos) {
    const QModelIndex index = files_tree->indexAt(viewport_pos);
    if (!index.isValid()) {
        return;
    }
    files_tree->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    files_tree->setCurrentIndex(index);
    context_menu_ =
        FileActions::popup_row_menu(files_tree, files_tree->viewport()->mapToGlobal(viewport_pos),
                                    {[this] { open_file_from_tree(); }, [this] { open_folder(); },
                                     [this] { copy_path(); }, [this] { delete_file(); }});
}

std::vector<RecordPtr> FilesView::selected_records() const {
    std::vector<int> rows;
    for (const QModelIndex& index : files_tree->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::ranges::sort(rows);
    std::vector<RecordPtr> records;
    records.reserve(rows.size());
    for (int row : rows) {
        records.push_back(model_.record_at(row));
    }
    return records;
}

RecordPtr FilesView::first_selected() const {
    const QModelIndexList rows = files_tree->selectionModel()->selectedRows();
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
    const QItemSelection selection = files_tree->selectionModel()->selection();
    int rows = 0;
    for (const QItemSelectionRange& range : selection) {
        rows += range.height();
        if (rows > 1) {
            return true;
        }
    }
    return false;
}

void FilesView::delete_selection() {
    if (several_selected()) {
        emit delete_many_requested();
    } else {
        delete_file();
    }
}

void FilesView::set_type_filter(std::optional<FileType> type) {
    type_filter_ = type;
    if (type) {
        type_chip->setText(QStringLiteral("类型: %1 ✕").arg(qstring(type_name(*type))));
    }
    type_chip->parentWidget()->setVisible(type.has_value());
    filter_files();
}

}  // namespace vantorel
