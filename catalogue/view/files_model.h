#pragma once
// The rows of the all-files list: one record per row, shown as text on
// demand, so a catalogue of a million files is one reset, not a million
// items. Each row keeps its record, and with it the exact native path that
// every row action uses.

#include <QAbstractTableModel>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

class FilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kTreeColumn, kName, kType, kSize, kMtime, kPath, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row.
    void set_records(std::vector<RecordPtr> records);
    const RecordPtr& record_at(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // Removes the rows showing `path`.
    void remove_path(const NativeString& path);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RecordPtr> rows_;
};

}  // namespace vantorel
