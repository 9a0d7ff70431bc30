#pragma once
// The folder tree of the space tab: a model on the folder totals, which
// share the catalogue's table. A folder's rows are its subfolders, then its
// files, each sorted by the column chosen (largest first to begin with).
// They are made when the folder is first opened, so a million files cost
// nothing until their folder is looked at. Sizes are what each row counts
// in the totals: a link holds no bytes, and a file of several names counts
// at one of them (the tooltips of the others say where).

#include <QAbstractItemModel>
#include <QIcon>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "space/core/folder_totals.h"
#include "ui/palette.h"

namespace vantorel {

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kName, kSize, kAllocated, kShare, kFiles, kModified, kColumnCount };
    // The share of the folder above, from 0 to 1, for the bar.
    static constexpr int kShareRole = Qt::UserRole + 1;

    // What a row shows.
    using Node = TableItem;

    explicit FolderTreeModel(const Palette& colors, QObject* parent = nullptr);

    void set_totals(std::shared_ptr<const FolderTotals> totals);
    const FolderTotals* totals() const { return totals_.get(); }
    // What the shares are of (the space on disk to begin with).
    void set_measure(SpaceMeasure measure);
    SpaceMeasure measure() const { return measure_; }
    // Lists only files of `type`, and the folders holding any; nothing
    // lists all. The rows are made again, so the view's open folders close.
    void set_type_filter(std::optional<FileType> type);
    std::optional<FileType> type_filter() const { return type_filter_; }
    // After files or folders were taken off the totals: their rows go and
    // the numbers of every row made are read again.
    void refresh_after_removals();

    Node node(const QModelIndex& index) const;
    // The row showing `node` (its folders' rows are made on the way); none
    // for what is no longer there.
    QModelIndex index_of(Node node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The rows made so far are sorted again; the selection, the current and
    // the open rows follow their nodes.
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Rows {
        std::vector<std::uint32_t> folders;
        std::vector<std::uint32_t> files;
        int count() const { return static_cast<int>(folders.size() + files.size()); }
    };
    // A folder's rows, made on first use.
    const Rows& rows_of(std::uint32_t folder) const;
    void sort_rows(Rows& rows) const;
    void sort_folders(std::vector<std::uint32_t>& folders) const;
    bool shown(std::uint32_t folder) const;
    void number_folder_rows(const Rows& rows) const;
    QModelIndex folder_index(std::uint32_t folder, int column = 0) const;
    Node node_at(std::uint32_t folder, int row) const;
    // The bytes of the folder holding `node` (its own, for a top folder).
    std::uint64_t bytes_above(Node node) const;
    std::uint64_t bytes_of(Node node, SpaceMeasure measure) const;
    QVariant display(Node node, int column) const;
    QVariant tooltip(Node node) const;
    // A file whose bytes count elsewhere, or not at all.
    bool counts_elsewhere(Node node) const;
    void remove_gone_rows(std::uint32_t folder, Rows& rows);

    const Palette& colors_;
    std::shared_ptr<const FolderTotals> totals_;
    mutable std::unordered_map<std::uint32_t, Rows> rows_;  // by folder
    mutable std::vector<int> folder_row_;  // a folder's row under its parent, once made
    int sort_column_ = kAllocated;
    Qt::SortOrder sort_order_ = Qt::DescendingOrder;
    SpaceMeasure measure_ = SpaceMeasure::allocated;
    std::optional<FileType> type_filter_;
    QIcon folder_icon_;
    std::array<QIcon, 7> type_icons_;  // by FileType
};

// The column showing sizes in `measure`.
int measure_column(SpaceMeasure measure);

}  // namespace vantorel
