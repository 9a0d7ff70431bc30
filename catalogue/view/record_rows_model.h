#pragma once
// A table of file records in a chosen order. Its rows are positions into a
// shared, immutable record list, so refilling, filtering and sorting a list
// of a million files moves positions, never records. Clicking a heading
// sorts by that column; the subclasses name the columns and their texts.

#include <QAbstractTableModel>
#include <vector>

#include "catalogue/core/catalogue.h"
#include "catalogue/view/record_order.h"
#include "catalogue/view/row_runs.h"

namespace vantorel {

class RecordRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row: the records of `source` at positions `rows`, shown
    // in the current order.
    void set_rows(Records source, std::vector<std::uint32_t> rows);
    // Replaces every row by all the records of `source`, in the current
    // order.
    void set_records(Records source);
    // The record of a row: a handle to keep, or its values for the moment.
    RecordPtr record_at(int row) const { return source_.ptr(rows_[position(row)]); }
    FileRecord record(int row) const { return source_[rows_[position(row)]]; }
    // Removes the rows showing any of `paths`, without a reset, so that a
    // view keeps its scroll position and current row: each run of
    // neighbouring rows is removed as such, or, for many runs, all in one
    // layout change; the remaining rows move once in all. Returns the runs
    // removed, by their rows before the removal, top first.
    std::vector<RowRun> remove_paths(const std::vector<NativeString>& paths);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Sorts by `column`; -1 goes back to the order of the record list. The
    // selection and the current row follow their records.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    // What `column` sorts by.
    virtual RecordKey sort_key(int column) const = 0;
    // The heading data shared by the record tables: sizes and times sort
    // largest and newest first on the first click.
    static QVariant initial_sort_order(RecordKey key);

    Records source_;
    std::vector<std::uint32_t> rows_;

private:
    void remove_runs(const std::vector<RowRun>& runs);
    void remove_runs_at_once(const std::vector<RowRun>& runs);
    // Where a row's position is kept in `rows_`: while rows are removed, the
    // rows removed so far leave a gap between those already moved forward
    // and those still to be looked at.
    std::size_t position(int row) const {
        const auto at = static_cast<std::size_t>(row);
        return at < gap_begin_ ? at : at + (gap_end_ - gap_begin_);
    }

    RowOrder order_;
    std::size_t gap_begin_ = 0;
    std::size_t gap_end_ = 0;
};

}  // namespace vantorel
