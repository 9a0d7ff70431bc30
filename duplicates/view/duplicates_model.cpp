/*
 * Holds either one progress pair or the groups of a search, plus a flag for each member telling
 * whether the view has chosen it. show_progress and show_groups replace the rows with a model
 * reset, and each reset rebuilds the choice tables to match the groups. update_choice receives the
 * selection model's changes, so the choice always trails the view's selection. data reads those
 * tables through kept_mark to place the "✓". Internal ids tell top rows from member rows, and a
 * member's id also carries its group's number, from which parent rebuilds the group row.
 */
#include "duplicates/view/duplicates_model.h"

#include <QItemSelection>
#include <algorithm>

#include "catalogue/core/size_text.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

// Odd, so that multiplying by it is undone by multiplying by its inverse
// modulo the word size.
constexpr quintptr kSpread = static_cast<quintptr>(0x9E3779B97F4A7C15ull);

// Newton's step for an inverse modulo the word size: an odd number squared is 1 modulo 8, so the
// start is right in 3 bits, and six steps give 3, 6, 12, 24, 48 and 96 correct bits, enough for a
// 64-bit word.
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

// Group 0 gets kSpread itself. Because kSpread is odd, the product is nonzero for any group count
// that fits below the word size, so it never equals kTopRow.
quintptr DuplicatesModel::member_id(std::size_t group) {
    return (static_cast<quintptr>(group) + 1) * kSpread;
}

// Undoes member_id. Group 2 has id 3 × kSpread, times kUnspread gives 3, and minus 1 gives 2.
std::size_t DuplicatesModel::group_of(const QModelIndex& member) {
    return static_cast<std::size_t>(member.internalId() * kUnspread) - 1;
}

void DuplicatesModel::show_progress(const QString& message, const QString& detail) {
    // Already showing progress: only row 0 is redrawn. A reset would drop the stop button the view
    // placed in that row.
    if (progress_) {
        progress_.emplace(QStringLiteral("⚡ ") + message, detail);
        emit dataChanged(index(0, 0), index(0, kColumnCount - 1));
        return;
    }
    // Groups and choice are emptied inside the reset, so the view never asks for a row that no
    // longer exists.
    beginResetModel();
    groups_.clear();
    reset_choice();
    progress_.emplace(QStringLiteral("⚡ ") + message, detail);
    endResetModel();
}

void DuplicatesModel::show_groups(DuplicateGroups groups) {
    beginResetModel();
    progress_.reset();
    groups_ = std::move(groups);
    reset_choice();
    endResetModel();
}

// A reset empties the selection without a word: the choice goes with it.
void DuplicatesModel::reset_choice() {
    // Prefix sums of the group sizes. Groups of 3 and 2 members give first_member_ {0, 3} and five
    // flags in chosen_.
    first_member_.assign(groups_.size(), 0);
    std::size_t members = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        first_member_[g] = members;
        members += groups_[g].members.size();
    }
    chosen_.assign(members, false);
    chosen_in_.assign(groups_.size(), 0);
}

void DuplicatesModel::update_choice(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    std::vector<int> changed;
    // Selected ranges are marked before deselected ones. Only ranges under a group row of this
    // model name members.
    for (const auto& [ranges, chosen] :
         {std::pair(&selected, true), std::pair(&deselected, false)}) {
        for (const QItemSelectionRange& range : *ranges) {
            if (range.parent().isValid() && range.model() == this) {
                mark_chosen(range.parent().row(), range.top(), range.bottom(), chosen, changed);
            }
        }
    }
    // A group can appear once per range, so it is sorted and deduplicated before its rows are
    // redrawn.
    std::ranges::sort(changed);
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const int group : changed) {
        const QModelIndex parent = index(group, 0);
        // Choosing one member can move the "✓" of every member of its group, so the whole tree
        // column of that group is redrawn.
        emit dataChanged(index(0, kTreeColumn, parent),
                         index(rowCount(parent) - 1, kTreeColumn, parent), {Qt::DisplayRole});
    }
}

void DuplicatesModel::mark_chosen(int group, int first, int last, bool chosen,
                                  std::vector<int>& changed) {
    const auto g = static_cast<std::size_t>(group);
    if (g >= groups_.size()) {
        return;
    }
    // The count is compared afterwards. A member that is already in the wanted state changes
    // nothing and is not counted twice.
    const std::size_t before = chosen_in_[g];
    for (auto m = static_cast<std::size_t>(first); m <= static_cast<std::size_t>(last); ++m) {
        if (is_chosen(g, m) != chosen) {
            chosen_[first_member_[g] + m] = chosen;
            chosen ? ++chosen_in_[g] : --chosen_in_[g];
        }
    }
    if (chosen_in_[g] != before) {
        changed.push_back(group);
    }
}

texts::ChoiceSummary DuplicatesModel::choice_summary() const {
    texts::ChoiceSummary summary;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const std::size_t chosen = chosen_in_[g];
        if (chosen == 0) {
            ++summary.untouched;
            continue;
        }
        // The copies of a group are of one size.
        summary.chosen += chosen;
        // Three members of 10 bytes chosen from a group of four add 3 to chosen, 30 to bytes and 1
        // to kept.
        summary.bytes += groups_[g].members.front()->size * chosen;
        summary.kept += groups_[g].members.size() - chosen;
    }
    return summary;
}

void DuplicatesModel::clear() {
    show_groups({});
}

bool DuplicatesModel::is_group_row(const QModelIndex& index) const {
    // The progress row also carries kTopRow, so it is told apart from group rows by progress_.
    return index.isValid() && index.internalId() == kTopRow && !progress_;
}

std::optional<DuplicateMember> DuplicatesModel::member_at(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kTopRow) {
        return std::nullopt;
    }
    // The index must belong to the current groups. Every reset replaces the groups and the rows
    // together.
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
    // A member row's id is derived from its parent's row, which is how parent() and group_of find
    // the group again.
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
        // While a search runs, the only row is the progress row, and it has no children because
        // is_group_row rejects it.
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
        // Every cell in progress mode shows the message in the tree column and the detail under
        // the name column.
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

bool DuplicatesModel::kept_mark(std::size_t group, std::size_t member) const {
    // With no choice in the group, the first member carries the mark. Otherwise every unchosen
    // member does: choosing members 1 and 3 of three marks member 2.
    return chosen_in_[group] > 0 ? !is_chosen(group, member) : member == 0;
}

QVariant DuplicatesModel::member_text(int group, int member, int column) const {
    const FileRecord& record =
        *groups_[static_cast<std::size_t>(group)].members[static_cast<std::size_t>(member)];
    switch (column) {
        case kTreeColumn:
            return kept_mark(static_cast<std::size_t>(group), static_cast<std::size_t>(member))
                       ? QStringLiteral("✓")
                       : QStringLiteral("  ");
        case kGroupColumn:
            // Both numbers start at 1: member index 2 of group index 1 reads "2.3".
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
