#include "catalogue/view/record_rows_model.h"

namespace vantorel {

void RecordRowsModel::set_rows(Records source, std::vector<std::uint32_t> rows) {
    std::vector<std::uint32_t> arranged = order_.arrange(source, std::move(rows));
    beginResetModel();
    source_ = std::move(source);
    rows_ = std::move(arranged);
    endResetModel();
}

int RecordRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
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
