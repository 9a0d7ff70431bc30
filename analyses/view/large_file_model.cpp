/*
 * Maps file records to the four columns of the large-file list. data gives each column's text,
 * with the full path also as the path column's tooltip; headerData names the headings and each
 * one's first sort direction; sort_key turns a column into the record key the base model sorts by.
 * Rows have no children: any valid parent gets zero columns.
 */
#include "analyses/view/large_file_model.h"

#include "catalogue/core/size_text.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

int LargeFileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LargeFileModel::data(const QModelIndex& index, int role) const {
    // checkIndex rejects an invalid index and one outside the model's rows and columns, so
    // record(index.row()) below only sees a real row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const FileRecord file = record(index.row());
    // Long paths are cut in the middle on screen; the tip shows them whole.
    if (role == Qt::ToolTipRole && index.column() == kPath) {
        return display_qstring(file.path());
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case kName:
            return display_qstring(file.native_name());
        case kSize:
            return qstring(format_size(file.size));
        case kType:
            return qstring(file.type_text());
        case kPath:
            return display_qstring(file.path());
        default:
            return {};
    }
}

// kKeys follows the order of Column, so column must be one of kName to kPath, that is 0 to 3.
RecordKey LargeFileModel::sort_key(int column) const {
    static constexpr RecordKey kKeys[] = {RecordKey::name, RecordKey::size, RecordKey::type,
                                          RecordKey::path};
    return kKeys[column];
}

QVariant LargeFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::InitialSortOrderRole) {
        // The first click on a heading sorts in the direction initial_sort_order picks for that
        // column's record key.
        return initial_sort_order(sort_key(section));
    }
    if (role != Qt::DisplayRole) {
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
