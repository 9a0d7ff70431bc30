#include "duplicates/view/duplicates_model.h"

#include "catalogue/core/size_text.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

// Odd, so that multiplying by it is undone by multiplying by its inverse
// modulo the word size.
constexpr quintptr kSpread = static_cast<quintptr>(0x9E3779B97F4A7C15ull);

constexpr quintptr inverse_of(quintptr odd) {
    quintptr inverse = odd;  // right in the lowest 3 bits; each step doubles that
    for (int step = 0; step < 6; ++step) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
constexpr quintptr kUnspread = inverse_of(kSpread);
static_assert(kSpread * kUnspread == 1);

}  // namespace

quintptr DuplicatesModel::member_id(std::size_t group) {
    return (static_cast<quintptr>(group) + 1) * kSpread;
}

std::size_t DuplicatesModel::group_of(const QModelIndex& member) {
    return static_cast<std::size_t>(member.internalId() * kUnspread) - 1;
}

void DuplicatesModel::show_progress(const QString& message, const QString& detail) {
    if (progress_) {
        progress_.emplace(QStringLiteral("⚡ ") + message, detail);
        emit dataChanged(index(0, 0), index(0, kColumnCount - 1));
        return;
    }
    beginResetModel();
    groups_.clear();
    progress_.emplace(QStringLiteral("⚡ ") + message, detail);
    endResetModel();
}

void DuplicatesModel::show_groups(DuplicateGroups groups) {
    beginResetModel();
    progress_.reset();
    groups_ = std::move(groups);
    endResetModel();
}

void DuplicatesModel::clear() {
    show_groups({});
}

bool DuplicatesModel::is_group_row(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == kTopRow && !progress_;
}

std::optional<DuplicateMember> DuplicatesModel::member_at(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kTopRow) {
        return std::nullopt;
    }
    const DuplicateGroup& group = groups_[group_of(index)];
    return DuplicateMember{group.id, group.members[static_cast<std::size_t>(index.row())]};
}

QModelIndex DuplicatesModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, kTopRow);
    }
    return createIndex(row, column, member_id(static_cast<std::size_t>(parent.row())));
}

QModelIndex DuplicatesModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopRow) {
        return {};
    }
    return createIndex(static_cast<int>(group_of(child)), 0, kTopRow);
}

int DuplicatesModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return progress_ ? 1 : static_cast<int>(groups_.size());
    }
    if (parent.column() != 0 || !is_group_row(parent)) {
        return 0;
    }
    return static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].members.size());
}

int DuplicatesModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

QVariant DuplicatesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    if (progress_) {
        return index.column() == kTreeColumn   ? progress_->first
               : index.column() == kNameColumn ? progress_->second
                                               : QString();
    }
    if (index.internalId() == kTopRow) {
        return group_text(index.row(), index.column());
    }
    return member_text(static_cast<int>(group_of(index)), index.row(), index.column());
}

Qt::ItemFlags DuplicatesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.internalId() == kTopRow) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant DuplicatesModel::group_text(int group, int column) const {
    if (column != kTreeColumn) {
        return QString();
    }
    return QStringLiteral("🔄 ") +
           qstring(texts::group_title(static_cast<std::size_t>(group) + 1,
                                      groups_[static_cast<std::size_t>(group)]));
}

QVariant DuplicatesModel::member_text(int group, int member, int column) const {
    const FileRecord& record =
        *groups_[static_cast<std::size_t>(group)].members[static_cast<std::size_t>(member)];
    switch (column) {
        case kTreeColumn:
            return member == 0 ? QStringLiteral("✓") : QStringLiteral("  ");
        case kGroupColumn:
            return QStringLiteral("%1.%2").arg(group + 1).arg(member + 1);
        case kNameColumn:
            return display_qstring(record.native_name());
        case kSizeColumn:
            return qstring(format_size(static_cast<double>(record.size)));
        case kPathColumn:
            return display_qstring(record.path());
        default:
            return {};
    }
}

QVariant DuplicatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kHeadings[kColumnCount] = {"", "组", "文件名", "大小", "路径"};
    return QString::fromUtf8(kHeadings[section]);
}

}  // namespace vantorel
