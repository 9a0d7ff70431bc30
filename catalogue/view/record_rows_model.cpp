#include "catalogue/view/record_rows_model.h"

#include "catalogue/core/path_set.h"

namespace vantorel {

void RecordRowsModel::set_rows(Records source, std::vector<std::uint32_t> rows) {
    std::vector<std::uint32_t> arranged = order_.arrange(source, std::move(rows));
    beginResetModel();
    source_ = std::move(source);
    rows_ = std::move(arranged);
    endResetModel();
}

int RecordRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size() - (gap_end_ - gap_begin_));
}

// One pass over the rows, front to back: rows that stay are moved forward
// to the gap's start; a run of rows that go widens the gap, announced as the
// removal of that run.
void RecordRowsModel::remove_paths(const std::vector<NativeString>& paths) {
    const PathSet gone(paths);
    const auto goes = [&](std::size_t at) { return gone.contains(source_[rows_[at]]); };
    gap_begin_ = gap_end_ = 0;
    while (gap_end_ < rows_.size()) {
        if (!goes(gap_end_)) {
            rows_[gap_begin_++] = rows_[gap_end_++];
            continue;
        }
        std::size_t run_end = gap_end_ + 1;
        while (run_end < rows_.size() && goes(run_end)) {
            ++run_end;
        }
        const int first = static_cast<int>(gap_begin_);
        beginRemoveRows({}, first, first + static_cast<int>(run_end - gap_end_) - 1);
        gap_end_ = run_end;
        endRemoveRows();
    }
    rows_.resize(gap_begin_);
    gap_begin_ = gap_end_ = 0;
}

void RecordRowsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0) {
        order_.set(RecordKey::catalogue, Qt::AscendingOrder);
    } else {
        order_.set(sort_key(column), order);
    }
    std::vector<std::uint32_t> arranged = order_.arrange(source_, rows_);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Asked for only now: the selection keeps its rows as persistent indexes
    // when told of the change.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        std::vector<std::uint32_t> new_row(source_.size());
        for (std::size_t row = 0; row < arranged.size(); ++row) {
            new_row[arranged[row]] = static_cast<std::uint32_t>(row);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            const std::uint32_t position = rows_[static_cast<std::size_t>(old.row())];
            after.append(index(static_cast<int>(new_row[position]), old.column()));
        }
        changePersistentIndexList(before, after);
    }
    rows_ = std::move(arranged);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant RecordRowsModel::initial_sort_order(RecordKey key) {
    const bool largest_first = key == RecordKey::size || key == RecordKey::mtime;
    return static_cast<int>(largest_first ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace vantorel
