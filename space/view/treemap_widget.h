#pragma once
// The treemap of one folder: a shaded tile per file coloured by its type,
// nested in the tiles of its folders, areas by the space taken (or by the
// bytes). It is laid out once per folder, size and measure and painted into
// an image kept for the next paints; pointing at a tile outlines it and its
// folder, and repaints only those outlines.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "space/core/treemap_layout.h"
#include "space/view/folder_tree_model.h"
#include "ui/palette.h"

namespace vantorel {

class TreemapWidget : public QWidget {
    Q_OBJECT
public:
    using Node = FolderTreeModel::Node;

    explicit TreemapWidget(const Palette& colors, QWidget* parent = nullptr);

    // Shows `folder` of `totals` (nothing: an empty map).
    void show_folder(std::shared_ptr<const FolderTotals> totals, std::uint32_t folder);
    void clear();
    // The totals changed: lays the folder out again.
    void refresh();
    std::optional<std::uint32_t> folder() const;
    void set_measure(SpaceMeasure measure);
    // Dims every tile not of `type`; nothing shows all alike.
    void set_highlight(std::optional<FileType> type);
    std::optional<FileType> highlight() const { return highlight_; }
    // Outlines the rectangle of `node`, when it has one.
    void set_marked(std::optional<Node> node);

    // The cells as laid out for the current size, and the one at a point.
    const std::vector<TreemapCell>& cells();
    std::optional<std::uint32_t> cell_at(const QPoint& pos);
    QRect cell_rect(std::uint32_t cell) const;
    // The cell of the folder the pointer's tile lies in, outlined.
    std::optional<std::uint32_t> hovered_folder() const;
    // What a cell stands for: its file, or its folder.
    static Node node_of(const TreemapCell& cell);
    // "{path}\n{size text}" for the cell, as its tooltip shows.
    QString tip(const TreemapCell& cell) const;
    // The sentence shown instead of a map, if any.
    QString sentence() const;

signals:
    // A click on a file's rectangle, or on a folder's own area.
    void clicked(Node node);
    // A double click: the folder holding the point. Ctrl with the wheel
    // forward: the folder below the root on the way to the point.
    void folder_opened(std::uint32_t folder);
    // Ctrl with the wheel backward: the folder above the root.
    void zoom_out_requested();
    void menu_requested(Node node, const QPoint& global_pos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void lay_out_if_needed();
    void paint_image();
    void set_hovered(std::optional<std::uint32_t> cell);
    // The cell's rectangle on the widget with room for its outline.
    QRect outline_area(std::optional<std::uint32_t> cell) const;
    // The cell of the folder holding the point, the root's own area aside.
    std::optional<std::uint32_t> folder_below_root_at(const QPoint& pos);

    const Palette& colors_;
    std::shared_ptr<const FolderTotals> totals_;
    std::optional<std::uint32_t> folder_;
    SpaceMeasure measure_ = SpaceMeasure::allocated;
    std::optional<FileType> highlight_;
    std::vector<TreemapCell> cells_;
    bool laid_out_ = false;
    QImage image_;
    std::optional<std::uint32_t> hovered_;
    std::optional<Node> marked_node_;
    std::optional<std::uint32_t> marked_;
};

}  // namespace vantorel
