/*
 * Answers the list view's questions about the all-files rows, turning a row's record into text
 * only when a column of it is asked for. It also maps header columns to record sort keys. The
 * sort-key table and the heading table both follow the Column enum's order.
 */
#include "catalogue/view/files_model.h"

#include <algorithm>

#include "catalogue/core/size_text.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

int FilesModel::columnCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children, so any valid parent reports no columns.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const FileRecord record = this->record(index.row());
    // Long paths are cut in the middle on screen; the tip shows them whole.
    if (role == Qt::ToolTipRole && index.column() == kPath) {
        return display_qstring(record.path());
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case kName:
            return display_qstring(record.native_name());
        case kType:
            return qstring(record.type_text());
        case kSize:
            return qstring(format_size(record.size));
        case kMtime:
            return QString::fromStdString(record.mtime_text());
        case kPath:
            return display_qstring(record.path());
        default:
            return QString();
    }
}

RecordKey FilesModel::sort_key(int column) const {
    // Indexed by Column: kTreeColumn gives catalogue order, kSize gives RecordKey::size, and so on
    // to kPath.
    static constexpr RecordKey kKeys[] = {RecordKey::catalogue, RecordKey::name,  RecordKey::type,
                                          RecordKey::size,      RecordKey::mtime, RecordKey::path};
    return kKeys[column];
}

QVariant FilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::InitialSortOrderRole) {
        // Size and time headers start descending, so a first click on "大小" puts the largest file
        // on top.
        return initial_sort_order(sort_key(section));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kHeadings[] = {"✓", "文件名", "类型", "大小", "修改时间", "路径"};
    return QString::fromUtf8(kHeadings[section]);
}

}  // namespace vantorel
