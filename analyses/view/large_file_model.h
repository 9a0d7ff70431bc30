#pragma once
// The rows of the large-file list: one file record per row, in the order
// given, with the columns "文件名", "大小", "类型" and "路径".

#include <QAbstractTableModel>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

class LargeFileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kSize, kType, kPath, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row at once.
    void set_files(std::vector<RecordPtr> files);
    const std::vector<RecordPtr>& files() const { return files_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<RecordPtr> files_;
};

}  // namespace vantorel
