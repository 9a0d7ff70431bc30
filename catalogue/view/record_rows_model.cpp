#include "catalogue/view/record_rows_model.h"

#include <numeric>

#include "catalogue/core/path_set.h"

namespace vantorel {

void RecordRowsModel::set_rows(Records source, std::vector<std::uint32_t> rows) {
    std::vector<std::uint32_t> arranged = order_.arrange(source, std::move(rows));
    beginResetModel();
    source_ = std::move(source);
    rows_ = std::move(arranged);
    endResetModel();
}

void RecordRowsModel::set_records(Records source) {
    std::vector<std::uint32_t> rows(source.size());
    std::iota(rows.begin(), rows.end(), 0u);
    set_rows(std::move(source), std::move(rows));
}

int RecordRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size() - (gap_end_ - gap_begin_));
}

std::vector<RowRun> RecordRowsModel::remove_paths(const std::vector<NativeString>& paths) {
    const PathSet gone(paths);
    const std::vector<RowRun> runs = runs_where(0, static_cast<int>(rows_.size()), [&](int row) {
        return gone.contains(source_[rows_[static_cast<std::size_t>(row)]]);
    });
    // Each run's removal walks the model's table of persistent indexes, which
    // keeps the size a large selection once gave it: past a few hundred runs
    // one layout change is far quicker.
    constexpr std::size_t kMostRunsRemovedOneByOne = 256;
    if (runs.size() <= kMostRunsRemovedOneByOne) {
        remove_runs(runs);
    } else if (!runs.empty()) {
        remove_runs_at_once(runs);
    }
    return runs;
}

// Front to back: the rows that stay are moved forward to the gap's start; a
// run of rows that go widens the gap, announced as the removal of that run.
void RecordRowsModel::remove_runs(const std::vector<RowRun>& runs) {
    gap_begin_ = gap_end_ = 0;
    const auto close_up_to = [&](std::size_t end) {
        while (gap_end_ < end) {
            rows_[gap_begin_++] = rows_[gap_end_++];
        }
    };
    for (const RowRun& run : runs) {
        close_up_to(static_cast<std::size_t>(run.first));
        const int first = static_cast<int>(gap_begin_);
        beginRemoveRows({}, first, first + run.count - 1);
        gap_end_ += static_cast<std::size_t>(run.count);
        endRemoveRows();
    }
    close_up_to(rows_.size());
    rows_.resize(gap_begin_);
    gap_begin_ = gap_end_ = 0;
}

// The view keeps its scroll position and the current row, a persistent
// index moved with its row; the indexes of rows removed become invalid.
void RecordRowsModel::remove_runs_at_once(const std::vector<RowRun>& runs) {
    emit layoutAboutToBeChanged();
    std::vector<int> new_row(rows_.size(), -1);
    int kept = 0;
    for (std::size_t row = 0, run = 0; row < rows_.size(); ++row) {
        if (run < runs.size() && row == static_cast<std::size_t>(runs[run].first)) {
            row += static_cast<std::size_t>(runs[run++].count) - 1;
            continue;
        }
        new_row[row] = kept;
        rows_[static_cast<std::size_t>(kept++)] = rows_[row];
    }
    rows_.resize(static_cast<std::size_t>(kept));
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        const int row = new_row[static_cast<std::size_t>(old.row())];
        after.append(row < 0 ? QModelIndex() : index(row, old.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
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
