#include "analyses/view/large_file_model.h"

#include "catalogue/core/size_text.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

void LargeFileModel::set_files(std::vector<RecordPtr> files) {
    beginResetModel();
    files_ = std::move(files);
    endResetModel();
}

int LargeFileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int LargeFileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LargeFileModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const FileRecord& file = *files_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case kName:
            return display_qstring(file.native_name());
        case kSize:
            return qstring(format_size(static_cast<double>(file.size)));
        case kType:
            return qstring(file.type_text());
        case kPath:
            return display_qstring(file.path());
        default:
            return {};
    }
}

QVariant LargeFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case kName:
            return QStringLiteral("文件名");
        case kSize:
            return QStringLiteral("大小");
        case kType:
            return QStringLiteral("类型");
        case kPath:
            return QStringLiteral("路径");
        default:
            return {};
    }
}

}  // namespace vantorel
