#pragma once
// The rows of the all-files list: one record per row, shown as text on
// demand, so a catalogue of a million files is one reset, not a million
// items. Each row keeps its record, and with it the exact native path that
// every row action uses.

#include <vector>

#include "catalogue/view/record_rows_model.h"

namespace vantorel {

class FilesModel : public RecordRowsModel {
    Q_OBJECT
public:
    enum Column { kTreeColumn, kName, kType, kSize, kMtime, kPath, kColumnCount };

    using RecordRowsModel::RecordRowsModel;

    // Removes the rows showing `path`.
    void remove_path(const NativeString& path) { remove_paths({path}); }
    using RecordRowsModel::remove_paths;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // The "✓" column sorts back to catalogue order.
    RecordKey sort_key(int column) const override;
};

}  // namespace vantorel
