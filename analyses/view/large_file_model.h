#pragma once
// The rows of the large-file list: one file record per row, in the order
// given until a heading is clicked, with the columns "文件名", "大小",
// "类型" and "路径".

#include <vector>

#include "catalogue/view/record_rows_model.h"

namespace vantorel {

class LargeFileModel : public RecordRowsModel {
    Q_OBJECT
public:
    enum Column { kName, kSize, kType, kPath, kColumnCount };

    using RecordRowsModel::RecordRowsModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    RecordKey sort_key(int column) const override;
};

}  // namespace vantorel
