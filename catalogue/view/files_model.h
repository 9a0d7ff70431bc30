#pragma once
// The rows of the all-files list: one record per row, shown as text on
// demand, so a catalogue of a million files is one reset, not a million
// items. Each row keeps its record, and with it the exact native path that
// every row action uses.

#include <QAbstractTableModel>
#include <vector>

#include "catalogue/core/catalogue.h"

namespace vantorel {

class FilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kTreeColumn, kName, kType, kSize, kMtime, kPath, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row: the records of `source` at positions `rows`
    // (ascending), or all of them.
    void set_rows(Records source, std::vector<std::uint32_t> rows);
    void set_all(Records source);
    RecordPtr record_at(int row) const { return source_.ptr(rows_[static_cast<std::size_t>(row)]); }
    FileRecord record(int row) const { return source_[rows_[static_cast<std::size_t>(row)]]; }
    // Removes the rows showing `path`.
    void remove_path(const NativeString& path);
    // Removes the rows showing any of `paths`, in one pass.
    void remove_paths(const std::vector<NativeString>& paths);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The rows are positions in the catalogue's records, which are shared,
    // not copied.
    Records source_;
    std::vector<std::uint32_t> rows_;
};

}  // namespace vantorel
