/*
 * Presents the folder tree of a FolderTotals as a Qt item model: the top folders are the root
 * rows, and each folder's rows are its subfolders, then its files, both passing the type filter. A
 * folder's rows are built on first need by rows_of, cached in rows_ and sorted by the current
 * column, while folder_row_ holds each folder's row within its parent, from which parent() and
 * folder_index rebuild indexes. Each index carries its node in its internal id. sort reorders
 * built rows and moves persistent indexes; refresh_after_removals drops the rows of removed items.
 */
#include "space/view/folder_tree_model.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "catalogue/core/size_text.h"
#include "catalogue/view/record_order.h"
#include "catalogue/view/row_runs.h"
#include "platform/local_time.h"
#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"
#include "space/view/type_colours.h"

namespace vantorel {
namespace {

// A node in a model index's internal id: the position, and whether it is a
// file's.
static_assert(sizeof(quintptr) >= sizeof(std::uint64_t), "positions take 32 bits and a flag");

// Folder 5 gives id 10 and file 5 gives 11; node_of reverses this by the low bit and a shift,
// which needs a 64-bit quintptr to keep all 32 bits of the position.
quintptr id_of(FolderTreeModel::Node node) {
    return (static_cast<quintptr>(node.index) << 1) | (node.is_folder ? 0 : 1);
}

FolderTreeModel::Node node_of(quintptr id) {
    return {(id & 1) == 0, static_cast<std::uint32_t>(id >> 1)};
}

// A 9×9 rounded square in the colour on a transparent 10×10 pixmap, used as the icon of a file
// type.
QIcon colour_mark(const QColor& colour) {
    QPixmap mark(10, 10);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 9, 9), 2, 2);
    return QIcon(mark);
}

// The measure a column of sizes sorts by; none for the others.
std::optional<SpaceMeasure> sorted_measure(int column, SpaceMeasure shares) {
    // Name and Modified get none, so they sort by their own keys.
    switch (column) {
        case FolderTreeModel::kSize:
            return SpaceMeasure::apparent;
        case FolderTreeModel::kAllocated:
            return SpaceMeasure::allocated;
        case FolderTreeModel::kShare:
        case FolderTreeModel::kFiles:
            return shares;  // files have no count: they go by their share
        default:
            return std::nullopt;
    }
}

// Columns shown right-aligned; Share is not among them.
bool is_number(int column) {
    return column == FolderTreeModel::kSize || column == FolderTreeModel::kAllocated ||
           column == FolderTreeModel::kFiles;
}

}  // namespace

// The column holding the measure in use: the default sort column and the one whose folder sizes
// are highlighted.
int measure_column(SpaceMeasure measure) {
    return measure == SpaceMeasure::allocated ? FolderTreeModel::kAllocated
                                              : FolderTreeModel::kSize;
}

FolderTreeModel::FolderTreeModel(const Palette& colors, QObject* parent)
    : QAbstractItemModel(parent), colors_(colors) {
    folder_icon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    // One colour mark per FileType value, made once and indexed by the type's number in data().
    for (std::size_t type = 0; type < type_icons_.size(); ++type) {
        type_icons_[type] = colour_mark(type_colour(static_cast<FileType>(type)));
    }
}

void FolderTreeModel::set_measure(SpaceMeasure measure) {
    if (measure == measure_) {
        return;
    }
    measure_ = measure;
    // Only Share and Files depend on measure_ (under Files, file rows go by share), so only they
    // need sorting again.
    if (sort_column_ == kShare || sort_column_ == kFiles) {
        sort(sort_column_, sort_order_);
    }
    // The Share header's tooltip names the measure.
    emit headerDataChanged(Qt::Horizontal, kShare, kShare);
    refresh_after_removals();  // every share changes
}

void FolderTreeModel::set_type_filter(std::optional<FileType> type) {
    if (type == type_filter_) {
        return;
    }
    type_filter_ = type;
    // Resets the model with the same totals, dropping every built row so that rows are listed
    // again under the new filter.
    set_totals(totals_);
}

bool FolderTreeModel::shown(std::uint32_t folder) const {
    // A folder is listed when no filter is set or it counts at least one file of the filtered
    // type.
    return !type_filter_ || totals_->files_of_type(folder, *type_filter_) > 0;
}

void FolderTreeModel::set_totals(std::shared_ptr<const FolderTotals> totals) {
    beginResetModel();
    totals_ = std::move(totals);
    // Built rows and folder numbers belong to the old totals. folder_row_ restarts at zero for
    // every folder; only the top folders get their real rows now, in top_folders order, and the
    // others get theirs when their parent's rows are built. A null `totals` gives an empty model.
    rows_.clear();
    folder_row_.assign(totals_ ? totals_->table().folder_count() : 0, 0);
    if (totals_) {
        const auto tops = totals_->top_folders();
        for (std::size_t row = 0; row < tops.size(); ++row) {
            folder_row_[tops[row]] = static_cast<int>(row);
        }
    }
    endResetModel();
}

FolderTreeModel::Node FolderTreeModel::node(const QModelIndex& index) const {
    return node_of(index.internalId());
}

const FolderTreeModel::Rows& FolderTreeModel::rows_of(std::uint32_t folder) const {
    // Called from const methods such as rowCount, so rows_ and folder_row_ fill on read. The
    // reference returned stays valid while rows_ grows, as unordered_map keeps its elements in
    // place through rehashing, but not once that folder's entry is erased.
    const auto found = rows_.find(folder);
    if (found != rows_.end()) {
        return found->second;
    }
    Rows rows;
    for (const std::uint32_t subfolder : totals_->subfolders(folder)) {
        if (shown(subfolder)) {
            rows.folders.push_back(subfolder);
        }
    }
    const FileTable& table = totals_->table();
    totals_->visit_files(folder, [&](std::uint32_t file) {
        if (!type_filter_ || table.type(file) == *type_filter_) {
            rows.files.push_back(file);
        }
    });
    // Sorted first, then numbered, so that folder_row_ matches the sorted order.
    sort_rows(rows);
    number_folder_rows(rows);
    return rows_.emplace(folder, std::move(rows)).first->second;
}

void FolderTreeModel::sort_rows(Rows& rows) const {
    // Folders and files are sorted apart, so folder rows always come before file rows. Under a
    // size column, Share or Files, files go by their amount; under Name they go by name, and under
    // any other column by modified time.
    sort_folders(rows.folders);
    if (const auto measure = sorted_measure(sort_column_, measure_)) {
        sort_by_number(rows.files, sort_order_, [this, measure](std::uint32_t file) {
            return totals_->file_amount(file, *measure);
        });
    } else {
        sort_positions(rows.files, Records(totals_->shared_table()),
                       sort_column_ == kName ? RecordKey::name : RecordKey::mtime, sort_order_);
    }
}

// Equal keys keep table order, in either direction.
void FolderTreeModel::sort_folders(std::vector<std::uint32_t>& folders) const {
    switch (sort_column_) {
        case kName:
            sort_by_text(folders, sort_order_, [this](std::uint32_t folder) {
                return display_qstring(totals_->table().folder_name(folder));
            });
            break;
        case kFiles:
            sort_by_number(folders, sort_order_,
                           [this](std::uint32_t folder) { return totals_->total(folder).files; });
            break;
        case kModified:
            sort_by_number(folders, sort_order_, [this](std::uint32_t folder) {
                return time_number(totals_->total(folder).newest);
            });
            break;
        default:
            // For Size, Allocated and Share, sorted_measure has a value.
            sort_by_number(folders, sort_order_, [this](std::uint32_t folder) {
                return totals_->total(folder).amount(*sorted_measure(sort_column_, measure_));
            });
            break;
    }
}

void FolderTreeModel::number_folder_rows(const Rows& rows) const {
    // Only folder rows are numbered: folder_index reads them, while file rows are found in `files`
    // by position.
    for (std::size_t row = 0; row < rows.folders.size(); ++row) {
        folder_row_[rows.folders[row]] = static_cast<int>(row);
    }
}

QModelIndex FolderTreeModel::folder_index(std::uint32_t folder, int column) const {
    // The row is right only once the parent's rows are built, or for a top folder.
    return createIndex(folder_row_[folder], column, id_of({true, folder}));
}

FolderTreeModel::Node FolderTreeModel::node_at(std::uint32_t folder, int row) const {
    const Rows& rows = rows_of(folder);
    const auto at = static_cast<std::size_t>(row);
    // Rows past the folders index into `files`: with 3 folders, row 4 is files[1].
    return at < rows.folders.size() ? Node{true, rows.folders[at]}
                                    : Node{false, rows.files[at - rows.folders.size()]};
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // rowCount builds the parent's rows, so node_at below reads a built list.
    if (!totals_ || row < 0 || column < 0 || column >= kColumnCount || row >= rowCount(parent)) {
        return {};
    }
    if (!parent.isValid()) {
        // Top rows keep the order of top_folders: neither sort nor the type filter changes them.
        return createIndex(row, column, id_of({true, totals_->top_folders()[row]}));
    }
    return createIndex(row, column, id_of(node_at(node(parent).index, row)));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    const Node at = node(child);
    const FileTable& table = totals_->table();
    // A folder's parent folder, or a file's own folder; kTop means a root row.
    const std::uint32_t above =
        at.is_folder ? table.parent_folder(at.index) : table.folder(at.index);
    return above == FileTable::kTop ? QModelIndex() : folder_index(above);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, and file rows have none.
    if (!totals_ || parent.column() > 0) {
        return 0;
    }
    if (!parent.isValid()) {
        return static_cast<int>(totals_->top_folders().size());
    }
    const Node at = node(parent);
    return at.is_folder ? rows_of(at.index).count() : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return rowCount(parent) > 0;
    }
    const Node at = node(parent);
    if (parent.column() != 0 || !at.is_folder) {
        return false;
    }
    // Rows once made are the answer, also while removals are worked into
    // them; before, without making them: a folder holding files or folders
    // (of the type listed).
    const auto made = rows_.find(at.index);
    if (made != rows_.end()) {
        return made->second.count() > 0;
    }
    if (type_filter_) {
        return totals_->files_of_type(at.index, *type_filter_) > 0;
    }
    // Without a filter: any files counted for the folder, or any subfolder.
    return totals_->total(at.index).files > 0 || !totals_->subfolders(at.index).empty();
}

std::uint64_t FolderTreeModel::bytes_of(Node node, SpaceMeasure measure) const {
    return node.is_folder ? totals_->total(node.index).amount(measure)
                          : totals_->file_amount(node.index, measure);
}

std::uint64_t FolderTreeModel::bytes_above(Node node) const {
    const FileTable& table = totals_->table();
    const std::uint32_t above =
        node.is_folder ? table.parent_folder(node.index) : table.folder(node.index);
    // The share's whole is the amount of the folder above, so a 250-byte file in a 1,000-byte
    // folder is a quarter of it; a top folder is measured against itself.
    return above == FileTable::kTop ? bytes_of(node, measure_)
                                    : totals_->total(above).amount(measure_);
}

bool FolderTreeModel::counts_elsewhere(Node node) const {
    // Links, and files that counts_space rejects, are muted and have a tooltip in every column.
    return !node.is_folder &&
           (totals_->table().is_link(node.index) || !totals_->counts_space(node.index));
}

QVariant FolderTreeModel::tooltip(Node node) const {
    const FileTable& table = totals_->table();
    QString tip =
        display_qstring(node.is_folder ? table.folder_path(node.index) : table.path(node.index));
    if (node.is_folder) {
        return tip;
    }
    // A file counted at another path names that path; otherwise a link says that it holds no
    // bytes.
    if (const auto counted = totals_->counted_at(node.index)) {
        tip += QLatin1Char('\n') +
               qstring(texts::counted_at_other_name(display_text(table.path(*counted))));
    } else if (table.is_link(node.index)) {
        tip += QLatin1Char('\n') + qstring(texts::kLinkHoldsNoBytes);
    }
    return tip;
}

QVariant FolderTreeModel::display(Node node, int column) const {
    const FileTable& table = totals_->table();
    switch (column) {
        case kName:
            return display_qstring(node.is_folder ? table.folder_name(node.index)
                                                  : table.name(node.index));
        case kSize:
            return qstring(format_size(bytes_of(node, SpaceMeasure::apparent)));
        case kAllocated:
            return qstring(format_size(bytes_of(node, SpaceMeasure::allocated)));
        case kShare:
            return qstring(texts::share_of(bytes_of(node, measure_), bytes_above(node)));
        case kFiles:
            // Blank for files; the modified time is blank when it is kNoTime.
            return node.is_folder ? QVariant(totals_->total(node.index).files) : QVariant();
        case kModified: {
            const std::int64_t time =
                node.is_folder ? totals_->total(node.index).newest : table.modified(node.index);
            return time == FolderTotals::kNoTime
                       ? QString()
                       : QString::fromStdString(to_string(format_local_time(time)));
        }
        default:
            return {};
    }
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !totals_) {
        return {};
    }
    const Node at = node(index);
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return display(at, column);
        case kShareRole:
            // The share as a fraction: share_percent divided by 100.
            return texts::share_percent(bytes_of(at, measure_), bytes_above(at)) / 100;
        case Qt::ToolTipRole:
            // Every column of a file counted elsewhere explains it; otherwise only Name has a
            // tooltip.
            return column == kName || counts_elsewhere(at) ? tooltip(at) : QVariant();
        case Qt::DecorationRole:
            if (column != kName) {
                return {};
            }
            return at.is_folder
                       ? folder_icon_
                       : type_icons_[static_cast<std::size_t>(totals_->table().type(at.index))];
        case Qt::TextAlignmentRole:
            return is_number(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        case Qt::ForegroundRole:
            // Folder sizes in the measure shown stand out, as in the drive
            // analysis; a file counted elsewhere is muted.
            if (counts_elsewhere(at)) {
                return colors_.color(Colour::text_muted);
            }
            // The muted colour wins; otherwise folder cells of the measure column are highlighted.
            return column == measure_column(measure_) && at.is_folder
                       ? QVariant(colors_.color(Colour::warning))
                       : QVariant();
        default:
            return {};
    }
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return {};
    }
    if (role == Qt::InitialSortOrderRole) {
        // The first click sorts Name in ascending order and every other column largest or newest
        // first.
        return static_cast<int>(section == kName ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (role == Qt::TextAlignmentRole) {
        return is_number(section) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole && section == kShare) {
        return qstring(measure_ == SpaceMeasure::allocated ? texts::kShareOfAllocated
                                                           : texts::kShareOfSize);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kHeadings[] = {"名称", "大小",   "占用空间",
                                            "占比", "文件数", "修改时间"};
    // Headings in column order; `section` was checked against kColumnCount above.
    return QString::fromUtf8(kHeadings[section]);
}

void FolderTreeModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumnCount) {
        // Any column out of range, -1 included, becomes the measure's column.
        column = measure_column(measure_);  // no column chosen: largest first
        order = Qt::DescendingOrder;
    }
    // Kept even without totals, so that rows built later sort the same way.
    sort_column_ = column;
    sort_order_ = order;
    if (!totals_) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index's node is read from its internal id, which the sort does not change;
    // only its row moves.
    const QModelIndexList before = persistentIndexList();
    std::vector<Node> nodes;
    for (const QModelIndex& index : before) {
        nodes.push_back(node(index));
    }
    for (auto& [folder, rows] : rows_) {
        sort_rows(rows);
        number_folder_rows(rows);
    }
    // The new rows of the files among them, a folder at a time.
    std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, int>> file_rows;
    QModelIndexList after;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node at = nodes[i];
        const int column_at = before[static_cast<int>(i)].column();
        if (at.is_folder) {
            // Folders take their new row from folder_row_, renumbered just above.
            after.push_back(folder_index(at.index, column_at));
            continue;
        }
        const std::uint32_t folder = totals_->table().folder(at.index);
        // A map from file to row is made once per folder, on its first file, instead of searching
        // `files` for each index; rows_.at finds the folder because a persistent file index came
        // from that folder's built rows.
        auto [slot, made] = file_rows.try_emplace(folder);
        if (made) {
            const Rows& rows = rows_.at(folder);
            for (std::size_t k = 0; k < rows.files.size(); ++k) {
                slot->second.emplace(rows.files[k], static_cast<int>(rows.folders.size() + k));
            }
        }
        after.push_back(createIndex(slot->second.at(at.index), column_at, id_of(at)));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex FolderTreeModel::index_of(Node target) {
    if (!totals_) {
        return {};
    }
    const FileTable& table = totals_->table();
    const std::uint32_t folder = target.is_folder ? target.index : table.folder(target.index);
    // No index for an item removed since the scan.
    if (totals_->is_removed_folder(folder) ||
        (!target.is_folder && totals_->is_removed_file(target.index))) {
        return {};
    }
    // Make the rows of every folder above, from the top down.
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = table.parent_folder(folder); at != FileTable::kTop;
         at = table.parent_folder(at)) {
        chain.push_back(at);
    }
    // Top down, because a folder's number in folder_row_ is set only when its parent's rows are
    // built; the top folders were numbered by set_totals.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rows_of(*it);
    }
    if (target.is_folder) {
        return folder_index(folder);
    }
    // The file's row is the folder count plus its position among the files.
    const Rows& rows = rows_of(folder);
    const auto at = std::ranges::find(rows.files, target.index);
    return createIndex(static_cast<int>(rows.folders.size() + (at - rows.files.begin())), 0,
                       id_of(target));
}

void FolderTreeModel::refresh_after_removals() {
    if (!totals_) {
        return;
    }
    // Parents first: a folder whose row goes takes its own rows with it.
    std::vector<std::uint32_t> made;
    for (const auto& [folder, rows] : rows_) {
        made.push_back(folder);
    }
    std::ranges::sort(made);
    for (const std::uint32_t folder : made) {
        if (totals_->is_removed_folder(folder)) {
            // A removed folder's own rows are dropped without signals; removing its row from its
            // parent takes them out of the view.
            rows_.erase(folder);
        } else {
            remove_gone_rows(folder, rows_.at(folder));
        }
    }
    // Sizes, shares, counts and times change up the tree.
    const int rows = rowCount();
    if (rows > 0) {
        // Top rows in every column, then each built folder's remaining rows; folders erased above
        // are skipped by the find.
        emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
    }
    for (const std::uint32_t folder : made) {
        const auto found = rows_.find(folder);
        if (found != rows_.end() && found->second.count() > 0) {
            const QModelIndex parent = folder_index(folder);
            emit dataChanged(index(0, 0, parent),
                             index(found->second.count() - 1, kColumnCount - 1, parent));
        }
    }
}

// Removes the rows of what went, a run of neighbouring rows at a time from
// the last, so that the view keeps its place.
void FolderTreeModel::remove_gone_rows(std::uint32_t folder, Rows& rows) {
    const QModelIndex parent = folder_index(folder);
    const auto gone = [&](int row) {
        const auto at = static_cast<std::size_t>(row);
        return at < rows.folders.size()
                   ? totals_->is_removed_folder(rows.folders[at])
                   : totals_->is_removed_file(rows.files[at - rows.folders.size()]);
    };
    // Folder rows and file rows are kept apart: no run crosses from one to
    // the other.
    const auto folders = static_cast<int>(rows.folders.size());
    // runs_where is given rows 0 up to the folder count, then from there to the end, so each run
    // erases from a single vector.
    std::vector<RowRun> runs = runs_where(0, folders, gone);
    const std::vector<RowRun> file_runs = runs_where(folders, rows.count(), gone);
    runs.insert(runs.end(), file_runs.begin(), file_runs.end());
    // With 3 folder rows and 4 file rows, gone rows 2, 3 and 4 give the runs (2,1) and (3,2). The
    // file run is erased first, files[0] and files[1], then folders[2], so each run's row numbers
    // still hold when its turn comes.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int last = run->first + run->count - 1;
        beginRemoveRows(parent, run->first, last);
        if (last < folders) {
            rows.folders.erase(rows.folders.begin() + run->first, rows.folders.begin() + last + 1);
            // The folders after the run move up, so they are numbered again; file rows have no
            // numbers to fix.
            number_folder_rows(rows);
        } else {
            rows.files.erase(rows.files.begin() + (run->first - folders),
                             rows.files.begin() + (last - folders) + 1);
        }
        endRemoveRows();
    }
}

}  // namespace vantorel
