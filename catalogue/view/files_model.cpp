#include "catalogue/view/files_model.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "catalogue/core/size_text.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

void FilesModel::set_rows(Records source, std::vector<std::uint32_t> rows) {
    beginResetModel();
    source_ = std::move(source);
    rows_ = std::move(rows);
    endResetModel();
}

void FilesModel::set_all(Records source) {
    std::vector<std::uint32_t> rows(source.size());
    std::iota(rows.begin(), rows.end(), 0u);
    set_rows(std::move(source), std::move(rows));
}

void FilesModel::remove_path(const NativeString& path) {
    // Back to front, so earlier row numbers stay valid while removing.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (record(row).path() == path) {
            beginRemoveRows({}, row, row);
            rows_.erase(rows_.begin() + row);
            endRemoveRows();
        }
    }
}

void FilesModel::remove_paths(const std::vector<NativeString>& paths) {
    const std::unordered_set<NativeString> gone(paths.begin(), paths.end());
    const auto is_gone = [&](std::uint32_t position) {
        return gone.contains(source_[position].path());
    };
    if (std::ranges::none_of(rows_, is_gone)) {
        return;
    }
    beginResetModel();
    std::erase_if(rows_, is_gone);
    endResetModel();
}

int FilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FilesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    const FileRecord record = this->record(index.row());
    switch (index.column()) {
        case kName:
            return display_qstring(record.native_name());
        case kType:
            return qstring(record.type_text());
        case kSize:
            return qstring(format_size(static_cast<double>(record.size)));
        case kMtime:
            return QString::fromStdString(record.mtime_text());
        case kPath:
            return display_qstring(record.path());
        default:
            return QString();
    }
}

QVariant FilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kHeadings[] = {"✓", "文件名", "类型", "大小", "修改时间", "路径"};
    return QString::fromUtf8(kHeadings[section]);
}

}  // namespace vantorel
