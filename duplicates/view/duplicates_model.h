#pragma once
// The two-level list of the duplicates tab: one row per group with its
// members beneath, or a single progress row while a search runs.

#include <QAbstractItemModel>
#include <optional>
#include <vector>

#include "duplicates/core/duplicate_groups.h"
#include "duplicates/core/duplicate_texts.h"

class QItemSelection;

namespace vantorel {

class DuplicatesModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kTreeColumn, kGroupColumn, kNameColumn, kSizeColumn, kPathColumn, kColumnCount };

    using QAbstractItemModel::QAbstractItemModel;

    // One top-level row "⚡ {message}" with `detail` under "文件名". Once
    // shown, the row is updated in place, so that what the view put into it
    // (the stop button) stays.
    void show_progress(const QString& message, const QString& detail);
    // One row per group, its members beneath, numbered from 1.
    void show_groups(DuplicateGroups groups);
    // No rows at all.
    void clear();

    // Follows the view's choice of members, which the "✓" then follows: in
    // a group with chosen members it marks the members kept, in the others
    // the first member. `selected` and `deselected` are the changes, as the
    // selection model reports them.
    void update_choice(const QItemSelection& selected, const QItemSelection& deselected);
    // The choice as the summary line counts it.
    texts::ChoiceSummary choice_summary() const;

    bool is_group_row(const QModelIndex& index) const;
    bool shows_progress() const { return progress_.has_value(); }
    const DuplicateGroups& groups() const { return groups_; }
    // The member of a member row; nothing for group rows and the progress
    // row. Together the member rows are the view's `duplicate_file_map`:
    // rebuilt with the rows, so a row never outlives what it stands for.
    std::optional<DuplicateMember> member_at(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only member rows can be selected: a group row is never chosen for
    // deletion.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Top rows carry 0 as internal id; member rows their group's number
    // (1-based) times an odd constant, which spreads the ids over the whole
    // word. Qt hashes an index as about row × 16 + column + internal id, so
    // with small consecutive ids the tables of persistent indexes (every
    // chosen range holds two) crowd into one run of buckets: choosing a copy
    // in each of ten thousand groups took seconds.
    static constexpr quintptr kTopRow = 0;
    static quintptr member_id(std::size_t group);
    static std::size_t group_of(const QModelIndex& member);

    QVariant group_text(int group, int column) const;
    QVariant member_text(int group, int member, int column) const;
    // Whether the member carries the "✓" of the copy kept.
    bool kept_mark(std::size_t group, std::size_t member) const;

    // Marks the members `first` to `last` of `group` chosen or not; notes
    // the group in `changed` when that changes anything.
    void mark_chosen(int group, int first, int last, bool chosen, std::vector<int>& changed);
    bool is_chosen(std::size_t group, std::size_t member) const {
        return chosen_[first_member_[group] + member];
    }
    void reset_choice();

    std::optional<std::pair<QString, QString>> progress_;  // (message, detail)
    DuplicateGroups groups_;
    // The choice, one flag per member of every group in a row, and per group
    // where its members start and how many are chosen.
    std::vector<bool> chosen_;
    std::vector<std::size_t> first_member_;
    std::vector<std::size_t> chosen_in_;
};

}  // namespace vantorel
