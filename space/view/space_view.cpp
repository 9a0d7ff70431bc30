/*
 * Builds and drives the space tab. A toolbar holds an up button, a clickable path, a summary and
 * the measure switch, and a splitter holds the folder tree on FolderTreeModel beside a treemap
 * with its type legend. The treemap's root folder is the centre: open_folder selects the folder in
 * the tree and shows it in the map, and a change of the tree's current row moves the map along in
 * follow_tree unless keep_root_ is set. show_treemap_of records each change of root in the back
 * and forward history unless retracing_ is set. Removals reported by the shared removals are taken
 * off the totals, after which the model, summary, path and map are brought up to date.
 */
#include "space/view/space_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/view/file_actions.h"
#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"
#include "space/view/share_bar_delegate.h"
#include "space/view/treemap_widget.h"
#include "space/view/type_colours.h"
#include "ui/looks.h"
#include "ui/row_keys.h"

namespace vantorel {
namespace {

// The least width of the names; below that the columns of numbers give way.
constexpr int kLeastNameWidth = 160;
// Narrower than this, the treemap goes below the tree rather than beside it.
constexpr int kSideBySideWidth = 900;

// A folder on the way from the top to the treemap's root.
struct PathStep {
    std::uint32_t folder;
    QString name;
};

const QString kSeparator = QStringLiteral(" › ");
const QString kCut = QStringLiteral("…");

// The path as shown from `first` on, after the top and a "…" for what is
// left out.
QString plain_path(const std::vector<PathStep>& steps, std::size_t first) {
    // The top is always shown, and a "…" stands for the folders skipped. For example, with steps
    // top, a, b, c and first 3 the text is "top › … › c"; with first 1 nothing is cut.
    QString text = steps.front().name;
    if (first > 1) {
        text += kSeparator + kCut;
    }
    for (std::size_t i = first; i < steps.size(); ++i) {
        text += kSeparator + steps[i].name;
    }
    return text;
}

// The text is HTML-escaped, so a folder name cannot add markup of its own.
QString coloured(const QString& text, const QString& colour) {
    return QStringLiteral("<span style=\"color: %1;\">%2</span>").arg(colour, text.toHtmlEscaped());
}

// The same as rich text: each folder a link but the last, in bold.
QString path_html(const std::vector<PathStep>& steps, std::size_t first, const Palette& colors) {
    // Each link's href is the folder's index, which the path bar's linkActivated handler turns
    // back into a number with toUInt.
    const QString muted = colors[Colour::text_muted];
    const auto step = [&](const PathStep& at, bool last) {
        return last ? QStringLiteral("<b style=\"color: %1;\">%2</b>")
                          .arg(colors[Colour::text], at.name.toHtmlEscaped())
                    : QStringLiteral(
                          "<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                          .arg(at.folder)
                          .arg(muted, at.name.toHtmlEscaped());
    };
    // The top is drawn bold only when it is the root itself, that is, when the path has a single
    // step.
    QString html = step(steps.front(), steps.size() == 1);
    if (first > 1) {
        html += coloured(kSeparator, muted) + coloured(kCut, muted);
    }
    for (std::size_t i = first; i < steps.size(); ++i) {
        html += coloured(kSeparator, muted) + step(steps[i], i + 1 == steps.size());
    }
    return html;
}

}  // namespace

// Removals made anywhere in the program reach this tab through these two signals.
SpaceView::SpaceView(const AppContext& context, const FileActions& actions)
    : ctx_(context), actions_(actions), model_(context.colors), deletion_(context) {
    connect(&ctx_.state.removals, &FileRemovals::files_gone, this,
            [this](const std::vector<NativeString>& paths) { files_gone(paths); });
    connect(&ctx_.state.removals, &FileRemovals::folders_gone, this,
            [this](const std::vector<NativeString>& paths) { folders_gone(paths); });
}

void SpaceView::create_space_view(QWidget* parent) {
    lay_out_tab(parent, create_toolbar(), create_body());
    add_shortcuts(parent);
}

// Alt+← and Alt+→ anywhere in the tab, as in a file browser.
void SpaceView::add_shortcuts(QWidget* tab) {
    // WidgetWithChildrenShortcut makes the keys work while the focus is anywhere inside the tab,
    // and not while it is in another tab.
    const auto add = [&](QKeyCombination keys, void (SpaceView::*go)()) {
        auto* shortcut = new QShortcut(QKeySequence(keys), tab);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, go);
    };
    add(Qt::ALT | Qt::Key_Left, &SpaceView::go_back);
    add(Qt::ALT | Qt::Key_Right, &SpaceView::go_forward);
}

QWidget* SpaceView::create_toolbar() {
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(0);
    up_button_ = new QPushButton(qstring(texts::kUpOneLevel));
    up_button_->setObjectName(QStringLiteral("space_up_button"));
    style_button(up_button_, secondary_look(ctx_.colors, 12, 6, 9));
    // The button stays off until show_treemap_of shows a folder that has a folder above it.
    up_button_->setEnabled(false);
    connect(up_button_, &QPushButton::clicked, this, [this] { go_up(); });
    row->addWidget(up_button_);
    row->addSpacing(12);
    path_bar_ = new QLabel;
    path_bar_->setObjectName(QStringLiteral("space_path_bar"));
    path_bar_->setFont(app_font(10));
    path_bar_->setTextFormat(Qt::RichText);
    path_bar_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A deep path must not widen the window: it is cut from the left.
    path_bar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter catches the bar's resizes, so that the path is cut again to the new width.
    path_bar_->installEventFilter(this);
    // A link's text is the folder's index, put there by path_html.
    connect(path_bar_, &QLabel::linkActivated, this,
            [this](const QString& folder) { open_folder(folder.toUInt()); });
    row->addWidget(path_bar_, 1);
    row->addSpacing(12);
    summary_ = coloured_label({}, app_font(9), ctx_.colors[Colour::text_muted]);
    summary_->setObjectName(QStringLiteral("space_summary"));
    row->addWidget(summary_);
    row->addSpacing(12);
    row->addWidget(create_measure_switch());
    return toolbar;
}

// Two buttons, one of them down: what the sizes measure.
QWidget* SpaceView::create_measure_switch() {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A QButtonGroup is exclusive by default, so one button is down at a time. set_measure also
    // sets both buttons' checked state itself.
    auto* group = new QButtonGroup(holder);
    const auto add = [&](const char* text, const char* name, SpaceMeasure measure) {
        auto* button = new QPushButton(qstring(text));
        button->setObjectName(QString::fromUtf8(name));
        style_button(button, secondary_look(ctx_.colors, 10, 5, 9));
        button->setCheckable(true);
        button->setStyleSheet(button->styleSheet() +
                              QStringLiteral(" QPushButton:checked { background: %1;"
                                             " border-color: %1; color: white; }")
                                  .arg(ctx_.colors[Colour::primary]));
        group->addButton(button);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, measure] { set_measure(measure); });
        return button;
    };
    allocated_button_ = add(texts::kByAllocated, "space_allocated_button", SpaceMeasure::allocated);
    size_button_ = add(texts::kBySize, "space_size_button", SpaceMeasure::apparent);
    // The allocated button starts down, matching the model's starting measure.
    allocated_button_->setChecked(true);
    return holder;
}

QWidget* SpaceView::create_body() {
    folder_tree_ = new QTreeView;
    folder_tree_->setObjectName(QStringLiteral("space_tree"));
    apply_list_style(folder_tree_);
    folder_tree_->setModel(&model_);
    folder_tree_->setUniformRowHeights(true);  // a folder of 100,000 files opens at once
    folder_tree_->setIndentation(16);          // deep folders keep room for their names
    folder_tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folder_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    folder_tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    folder_tree_->setExpandsOnDoubleClick(true);
    folder_tree_->setItemDelegateForColumn(FolderTreeModel::kShare,
                                           new ShareBarDelegate(ctx_.colors, folder_tree_));
    // The last section is not stretched. fit_name_column gives the name column the width the other
    // columns leave instead.
    folder_tree_->header()->setStretchLastSection(false);
    fit_columns();
    folder_tree_->setTextElideMode(Qt::ElideMiddle);
    // The indicator is set to the model's starting sort, allocated and largest first, before
    // sorting is turned on, because turning it on sorts by the indicator straight away.
    folder_tree_->header()->setSortIndicator(FolderTreeModel::kAllocated, Qt::DescendingOrder);
    folder_tree_->setSortingEnabled(true);
    // The tree itself gets the key presses. Its viewport gets the mouse presses and its resizes.
    folder_tree_->installEventFilter(this);
    folder_tree_->viewport()->installEventFilter(this);
    connect(folder_tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { follow_tree(current); });
    // A double-click on a file opens it. On a folder, the tree's own double-click opening is left
    // to act.
    connect(folder_tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!model_.node(index).is_folder) {
            actions_.open_path(path_of(model_.node(index)));
        }
    });
    // The row keys are given the delete handler and a context-menu handler that shows the menu
    // only over a row.
    install_row_keys(folder_tree_, {[this] { delete_selected(); },
                                    [this](const QPoint& pos) {
                                        const QModelIndex index = folder_tree_->indexAt(pos);
                                        if (index.isValid()) {
                                            show_row_menu(
                                                model_.node(index),
                                                folder_tree_->viewport()->mapToGlobal(pos));
                                        }
                                    }});

    treemap_ = new TreemapWidget(ctx_.colors);
    // keep_root_ lets the click select the node in the tree without making it the map's root, so
    // the map stays on the folder it shows.
    connect(treemap_, &TreemapWidget::clicked, this, [this](Node node) {
        keep_root_ = true;
        select_in_tree(node);
        keep_root_ = false;
        folder_tree_->setFocus();
    });
    connect(treemap_, &TreemapWidget::folder_opened, this,
            [this](std::uint32_t folder) { open_folder(folder); });
    connect(treemap_, &TreemapWidget::zoom_out_requested, this, [this] { go_up(); });
    treemap_->installEventFilter(this);
    // The row is selected in the same way as for a click, so that a delete from the menu acts on
    // it while the map keeps its root.
    connect(treemap_, &TreemapWidget::menu_requested, this, [this](Node node, const QPoint& at) {
        keep_root_ = true;
        select_in_tree(node);
        keep_root_ = false;
        show_row_menu(node, at);
    });
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(treemap_, 1);
    column->addWidget(create_legend());

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName(QStringLiteral("space_splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(folder_tree_);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    splitter_->installEventFilter(this);
    return splitter_;
}

// Beside each other where the width allows, else the map below the tree.
void SpaceView::fit_orientation() {
    // For example, a splitter 1000 pixels wide puts the two side by side, and one 800 wide stacks
    // them. The sizes are reset to halves only when the orientation changes; a height of 701 gives
    // 350 and 351.
    const Qt::Orientation wanted =
        splitter_->width() >= kSideBySideWidth ? Qt::Horizontal : Qt::Vertical;
    if (splitter_->orientation() != wanted) {
        splitter_->setOrientation(wanted);
        const int whole = wanted == Qt::Horizontal ? splitter_->width() : splitter_->height();
        splitter_->setSizes({whole / 2, whole - whole / 2});
    }
}

// The colour of each type, in the type table's order, each a link that
// shows its type alone; on a narrow window it wraps onto a second line
// rather than widening the tab.
QWidget* SpaceView::create_legend() {
    legend_ = coloured_label({}, app_font(9), ctx_.colors[Colour::text_muted]);
    legend_->setObjectName(QStringLiteral("space_legend"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    legend_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    legend_->setToolTip(qstring(texts::kLegendTip));
    // The link text is the type's number, set in update_legend.
    connect(legend_, &QLabel::linkActivated, this,
            [this](const QString& type) { toggle_type(static_cast<FileType>(type.toInt())); });
    update_legend();
    return legend_;
}

void SpaceView::update_legend() {
    QString html;
    for (const FileTypeInfo& info : file_types()) {
        // Comparing the optional with a type is false while no type is shown. A type is dimmed
        // only when another type is the one shown.
        const bool shown = type_shown_ == info.type;
        const bool dim = type_shown_ && !shown;
        html += QStringLiteral(
                    "<a href=\"%1\" style=\"color: %2; text-decoration: none;\">"
                    "<span style=\"color: %3;\">■</span>&nbsp;%4</a> &nbsp; ")
                    .arg(static_cast<int>(info.type))
                    .arg(ctx_.colors[dim ? Colour::text_muted : Colour::text],
                         type_colour(info.type).name(),
                         shown ? QStringLiteral("<b><u>%1</u></b>").arg(qstring(info.name))
                               : qstring(info.name));
    }
    legend_->setText(html);
}

void SpaceView::toggle_type(FileType type) {
    // Clicking the type already shown clears the filter, and clicking any other type shows that
    // type alone.
    type_shown_ = type_shown_ == type ? std::nullopt : std::optional(type);
    treemap_->set_highlight(type_shown_);
    update_legend();
    // The root is read before the filter is set, because set_type_filter makes the rows again and
    // closes the open folders. The root is then selected and opened again under keep_root_, so the
    // map keeps it.
    const auto root = treemap_->folder();
    model_.set_type_filter(type_shown_);
    if (root && totals_) {
        keep_root_ = true;
        select_in_tree({true, *root});
        keep_root_ = false;
        folder_tree_->expand(model_.index_of({true, *root}));
    }
}

void SpaceView::set_measure(SpaceMeasure measure) {
    allocated_button_->setChecked(measure == SpaceMeasure::allocated);
    size_button_->setChecked(measure == SpaceMeasure::apparent);
    // The buttons are set first even when the measure is unchanged, so that a click on the button
    // already down leaves it down.
    if (model_.measure() == measure) {
        return;
    }
    const int sorted = folder_tree_->header()->sortIndicatorSection();
    model_.set_measure(measure);
    treemap_->set_measure(measure);
    // Only a sort by one of the two size columns moves to the new measure's column, largest first.
    // A sort by any other column is kept.
    if (sorted == measure_column(SpaceMeasure::allocated) ||
        sorted == measure_column(SpaceMeasure::apparent)) {
        folder_tree_->sortByColumn(measure_column(measure), Qt::DescendingOrder);
    }
    update_summary();
}

void SpaceView::update_space_view() {
    // Without a table the totals are null, and the tab is cleared to empty.
    const Records records = ctx_.state.files_data->snapshot();
    totals_ = records.table() ? std::make_shared<FolderTotals>(records.table()) : nullptr;
    // The history and the type filter belong to the old totals, so they are dropped before the
    // model gets the new ones.
    history_.clear();
    type_shown_.reset();
    treemap_->set_highlight(std::nullopt);
    update_legend();
    model_.set_type_filter(std::nullopt);
    model_.set_totals(totals_);
    treemap_->clear();
    // The first top folder is opened and its row expanded.
    if (totals_ && !totals_->top_folders().empty()) {
        open_folder(totals_->top_folders().front());
        folder_tree_->expand(model_.index(0, 0));
    } else {
        update_path_bar();
    }
}

void SpaceView::open_folder(std::uint32_t folder) {
    select_in_tree({true, folder});
    // If the folder was already the current row, selecting it fires no currentChanged and
    // follow_tree does not run, so the map is shown here as well.
    show_treemap_of(folder);  // also when it was selected already
}

void SpaceView::go_up() {
    const auto folder = treemap_->folder();
    if (!folder || !totals_) {
        return;
    }
    // A top folder's parent is kTop, so going up stops at the top folder.
    const std::uint32_t above = totals_->table().parent_folder(*folder);
    if (above != FileTable::kTop) {
        open_folder(above);
    }
}

void SpaceView::go_back() {
    const auto root = treemap_->folder();
    if (!root || !totals_) {
        return;
    }
    // Folders removed since they were visited are passed over in the history.
    const auto there = [this](std::uint32_t folder) { return !totals_->is_removed_folder(folder); };
    if (const auto folder = history_.back(*root, there)) {
        // retracing_ keeps show_treemap_of from recording this step as a new visit, which would
        // cut off the rest of the history.
        retracing_ = true;
        open_folder(*folder);
        retracing_ = false;
    }
}

void SpaceView::go_forward() {
    const auto root = treemap_->folder();
    if (!root || !totals_) {
        return;
    }
    const auto there = [this](std::uint32_t folder) { return !totals_->is_removed_folder(folder); };
    if (const auto folder = history_.forward(*root, there)) {
        retracing_ = true;
        open_folder(*folder);
        retracing_ = false;
    }
}

void SpaceView::select_in_tree(Node node) {
    // The index is invalid for a node that is no longer there, and then nothing changes. Otherwise
    // every folder above the row is expanded so that the row can be seen.
    const QModelIndex index = model_.index_of(node);
    if (!index.isValid()) {
        return;
    }
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
        folder_tree_->expand(above);
    }
    folder_tree_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    folder_tree_->scrollTo(index);
}

// A folder chosen in the tree becomes the treemap's root; a file is marked
// in it, in the folder shown when it lies below it and else in its own.
void SpaceView::follow_tree(const QModelIndex& current) {
    if (!current.isValid() || !totals_) {
        return;
    }
    const Node node = model_.node(current);
    const std::uint32_t folder = node.is_folder ? node.index : totals_->table().folder(node.index);
    // A folder always becomes the root unless keep_root_ is set. A file moves the root to its own
    // folder only when that folder is not under the current root.
    if (!keep_root_ && (node.is_folder || !below_treemap_root(folder))) {
        show_treemap_of(folder);
    }
    // The root folder itself is not marked; any other node is.
    treemap_->set_marked(node.is_folder && treemap_->folder() == node.index
                             ? std::nullopt
                             : std::optional<Node>(node));
}

bool SpaceView::below_treemap_root(std::uint32_t folder) const {
    const auto root = treemap_->folder();
    // Walks up from `folder` to the top. Without a root the loop does not run and the answer is
    // false.
    for (std::uint32_t at = folder; root && at != FileTable::kTop;
         at = totals_->table().parent_folder(at)) {
        if (at == *root) {
            return true;
        }
    }
    return false;
}

void SpaceView::show_treemap_of(std::uint32_t folder) {
    const auto before = treemap_->folder();
    // The root being left is recorded, except while stepping back or forward.
    if (before && !retracing_) {
        history_.visit(*before, folder);
    }
    treemap_->show_folder(totals_, folder);
    // The up button is on only when the shown folder has a folder above it.
    up_button_->setEnabled(totals_->table().parent_folder(folder) != FileTable::kTop);
    update_path_bar();
    update_summary();
}

// "占用空间 … · 大小 … · {n} 个文件" of the folder the treemap shows.
void SpaceView::update_summary() {
    const auto root = treemap_->folder();
    if (!root || !totals_) {
        summary_->clear();
        return;
    }
    const FolderTotals::Total& total = totals_->total(*root);
    summary_->setText(qstring(texts::folder_summary(total.allocated, total.bytes, total.files)));
}

// "top › sub › folder", each a link but the last; cut from the left,
// after the top, when it does not fit.
void SpaceView::update_path_bar() {
    const auto root = treemap_->folder();
    if (!root || !totals_) {
        path_bar_->clear();
        return;
    }
    std::vector<PathStep> steps;
    // Each step is put in front as the walk climbs, so the list runs from the top down to the
    // root.
    for (std::uint32_t at = *root; at != FileTable::kTop; at = totals_->table().parent_folder(at)) {
        steps.insert(steps.begin(), {at, display_qstring(totals_->table().folder_name(at))});
    }
    const QFontMetrics metrics(path_bar_->font());
    // first grows until the path fits or only the root is left after the top. For example, with
    // top, a, b, c in a narrow bar: first 1 shows all, first 2 gives "top › … › b › c", and first
    // 3 stops the loop because first + 1 equals the size.
    std::size_t first = 1;  // the first shown after the top
    while (first + 1 < steps.size() &&
           metrics.horizontalAdvance(plain_path(steps, first)) > path_bar_->width()) {
        ++first;
    }
    path_bar_->setText(path_html(steps, first, ctx_.colors));
}

// Each column of numbers as wide as its longest text can be, in the
// tree's font, so that nothing is cut at any scale.
void SpaceView::fit_columns() {
    const QFontMetrics metrics(folder_tree_->font());
    const QFontMetrics heading(app_font(10, true));
    const auto fit = [&](int column, const QString& widest) {
        // Each column's width is the larger of its widest text plus 16 pixels and its bold heading
        // plus 28, which leaves room for the sort mark.
        const QString title = model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The heading leaves room for the sort mark.
        folder_tree_->setColumnWidth(column, std::max(metrics.horizontalAdvance(widest) + 16,
                                                      heading.horizontalAdvance(title) + 28));
    };
    // These strings are the widest texts the columns are expected to show.
    fit(FolderTreeModel::kSize, QStringLiteral("1023.99 MB"));
    fit(FolderTreeModel::kAllocated, QStringLiteral("1023.99 MB"));
    // The bar takes as much again as its percentage.
    fit(FolderTreeModel::kShare, QStringLiteral("100.0%100.0%"));
    fit(FolderTreeModel::kFiles, QStringLiteral("1000000"));
    fit(FolderTreeModel::kModified, QStringLiteral("2026-12-31 23:59:59"));
    fit_name_column();
}

// Names take the room the numbers leave, so that deep folders keep theirs.
void SpaceView::fit_name_column() {
    // The number columns' widths are summed, and names get the rest of the viewport, never less
    // than kLeastNameWidth. For example, a viewport of 900 with numbers of 600 gives names 300.
    int numbers = 0;
    for (int column = FolderTreeModel::kName + 1; column < FolderTreeModel::kColumnCount;
         ++column) {
        numbers += folder_tree_->columnWidth(column);
    }
    folder_tree_->setColumnWidth(
        FolderTreeModel::kName,
        std::max(kLeastNameWidth, folder_tree_->viewport()->width() - numbers));
}

// Enter on a file opens it. On a folder, the folder becomes the root, opens, and its first row
// becomes current under keep_root_, so the root stays on the folder. Returning false when no row
// is current lets the key go on to the tree.
bool SpaceView::drill_down() {
    const QModelIndex current = folder_tree_->currentIndex();
    if (!current.isValid()) {
        return false;
    }
    const Node node = model_.node(current);
    if (!node.is_folder) {
        actions_.open_path(path_of(node));
        return true;
    }
    show_treemap_of(node.index);
    folder_tree_->expand(current);
    const QModelIndex first = model_.index(0, 0, current);
    if (first.isValid()) {
        keep_root_ = true;
        folder_tree_->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        keep_root_ = false;
    }
    return true;
}

NativeString SpaceView::path_of(Node node) const {
    return node.is_folder ? totals_->table().folder_path(node.index)
                          : totals_->table().path(node.index);
}

std::vector<SpaceView::Node> SpaceView::selected_nodes() const {
    std::vector<Node> nodes;
    for (const QModelIndex& index : folder_tree_->selectionModel()->selectedRows()) {
        nodes.push_back(model_.node(index));
    }
    return nodes;
}

void SpaceView::delete_selected() {
    if (!totals_) {
        return;
    }
    const std::vector<Node> nodes = selected_nodes();
    // A single file is deleted through the file actions. Several rows, or any folder, go through
    // SpaceDeletion, which leaves top folders out.
    if (nodes.size() == 1 && !nodes.front().is_folder) {
        actions_.delete_record(RecordPtr(totals_->shared_table(), nodes.front().index));
    } else if (!nodes.empty()) {
        deletion_.delete_nodes(totals_, nodes);
    }
}

// A top folder is not offered for deleting: the scan's folder stays. Over
// one of several selected rows, the delete takes them all.
void SpaceView::show_row_menu(Node node, const QPoint& global_pos) {
    FileActions::RowActions actions = actions_.path_actions(path_of(node), node.is_folder);
    const std::vector<Node> selected = selected_nodes();
    // Over one of several selected rows, the delete takes them all. Over a single file, only that
    // file is deleted. For a folder that is not a top folder, the folder is deleted. Otherwise
    // delete_file is left as path_actions gave it.
    if (selected.size() > 1 && std::ranges::find(selected, node) != selected.end()) {
        actions.delete_file = [this] { delete_selected(); };
    } else if (!node.is_folder) {
        actions.delete_file = [this, record = RecordPtr(totals_->shared_table(), node.index)] {
            actions_.delete_record(record);
        };
    } else if (totals_->table().parent_folder(node.index) != FileTable::kTop) {
        actions.delete_file = [this, node] { deletion_.delete_nodes(totals_, {node}); };
    }
    FileActions::popup_row_menu(folder_tree_, global_pos, std::move(actions));
}

// The mouse's back and forward buttons, over the tree or the map.
bool SpaceView::handle_mouse_button(const QMouseEvent& mouse) {
    if (mouse.button() == Qt::BackButton) {
        go_back();
        return true;
    }
    if (mouse.button() == Qt::ForwardButton) {
        go_forward();
        return true;
    }
    return false;
}

bool SpaceView::eventFilter(QObject* watched, QEvent* event) {
    // The back and forward buttons are handled over the map or the tree's viewport, and the press
    // is eaten there.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == treemap_ || (folder_tree_ != nullptr && watched == folder_tree_->viewport())) &&
        handle_mouse_button(*static_cast<QMouseEvent*>(event))) {
        return true;
    }
    if (watched == splitter_ && event->type() == QEvent::Resize) {
        fit_orientation();
    } else if (watched == path_bar_ && event->type() == QEvent::Resize) {
        update_path_bar();
    } else if (folder_tree_ != nullptr && watched == folder_tree_->viewport() &&
               event->type() == QEvent::Resize) {
        fit_name_column();
    } else if (watched == folder_tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain or keypad keys are handled here; with other modifiers the tree handles the
        // key.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                return drill_down();
            }
            if (key->key() == Qt::Key_Backspace) {
                go_up();
                return true;
            }
        }
    } else if (folder_tree_ != nullptr && watched == folder_tree_->viewport() &&
               event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = folder_tree_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && index.isValid()) {
            // A row outside the selection becomes the selection, as in a
            // file browser; one inside keeps it.
            if (!folder_tree_->selectionModel()->isRowSelected(index.row(), index.parent())) {
                // Only a row outside the selection replaces the selection.
                folder_tree_->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            show_row_menu(model_.node(index), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SpaceView::files_gone(const std::vector<NativeString>& paths) {
    // The paths are looked up in the totals, and the rest of the tab is refreshed only when at
    // least one file was taken off.
    if (totals_ && totals_->remove_files(totals_->find_files(paths)) > 0) {
        after_removals();
    }
}

void SpaceView::folders_gone(const std::vector<NativeString>& paths) {
    if (!totals_) {
        return;
    }
    bool removed = false;
    for (const NativeString& path : paths) {
        if (const auto folder = totals_->find_folder(path)) {
            // remove_folder is called before the ||, so every found folder is removed even after
            // an earlier one succeeded.
            removed = totals_->remove_folder(*folder) || removed;
        }
    }
    if (removed) {
        after_removals();
    }
}

void SpaceView::after_removals() {
    model_.refresh_after_removals();
    update_summary();
    auto root = treemap_->folder();
    // If the root itself went, the map climbs to the nearest folder above it that is still there.
    if (root && totals_->is_removed_folder(*root)) {
        std::uint32_t at = *root;
        while (totals_->is_removed_folder(at)) {
            at = totals_->table().parent_folder(at);
        }
        open_folder(at);
    }
    // The map is refreshed even when the root stays, because sizes under it may have changed.
    treemap_->refresh();
    // The row the tree moved to stays marked.
    follow_tree(folder_tree_->currentIndex());
}

}  // namespace vantorel
