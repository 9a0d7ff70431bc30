/*
 * Lays out and paints the treemap of one folder lazily. show_folder, clear, set_measure and
 * resizes only mark the layout stale through refresh, and the next paint, hit test or cells() call
 * rebuilds it in lay_out_if_needed, which also repaints the cached image and finds the marked node
 * again. Hover and mark outlines are drawn over that image, and only their regions are repainted.
 * Clicks, double clicks, Ctrl+wheel and context menus become signals carrying a Node or a folder,
 * so the receiver does the navigating.
 */
#include "space/view/treemap_widget.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"
#include "space/view/treemap_picture.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

QFont label_font() {
    return app_font(8);
}

}  // namespace

TreemapWidget::TreemapWidget(const Palette& colors, QWidget* parent)
    : QWidget(parent), colors_(colors) {
    setObjectName(QStringLiteral("treemap"));
    // Without tracking, mouseMoveEvent comes only while a button is held, and hovering would draw
    // no outline.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 100);
}

void TreemapWidget::show_folder(std::shared_ptr<const FolderTotals> totals, std::uint32_t folder) {
    // The shared pointers are compared, not the totals they hold, so a change made inside the same
    // totals shows only after refresh.
    if (totals == totals_ && folder_ == folder) {
        return;
    }
    totals_ = std::move(totals);
    folder_ = folder;
    refresh();
}

void TreemapWidget::clear() {
    totals_.reset();
    folder_.reset();
    refresh();
}

void TreemapWidget::set_measure(SpaceMeasure measure) {
    if (measure != measure_) {
        measure_ = measure;
        refresh();
    }
}

void TreemapWidget::set_highlight(std::optional<FileType> type) {
    if (type != highlight_) {
        highlight_ = type;
        // Only the colours change, so the cells are kept; when the layout is stale, the next paint
        // draws the highlight anyway.
        if (laid_out_) {
            paint_image();
            update();
        }
    }
}

void TreemapWidget::refresh() {
    laid_out_ = false;
    // Both are indexes into the old cells_; marked_node_ stays, so set_marked can find the node
    // among the new cells.
    hovered_.reset();
    marked_.reset();
    update();
}

std::optional<std::uint32_t> TreemapWidget::folder() const {
    return folder_;
}

const std::vector<TreemapCell>& TreemapWidget::cells() {
    lay_out_if_needed();
    return cells_;
}

std::optional<std::uint32_t> TreemapWidget::cell_at(const QPoint& pos) {
    lay_out_if_needed();
    // Adding 0.5 tests the centre of the pixel in layout units, which are the widget's logical
    // pixels.
    return vantorel::cell_at(cells_, pos.x() + 0.5, pos.y() + 0.5);
}

QRect TreemapWidget::cell_rect(std::uint32_t cell) const {
    // Ratio 1 because the layout's bounds are width() and height() in logical pixels.
    return device_rect(cells_[cell].rect, 1.0);
}

std::optional<std::uint32_t> TreemapWidget::hovered_folder() const {
    if (!hovered_ || *hovered_ >= cells_.size()) {
        return std::nullopt;
    }
    const TreemapCell& cell = cells_[*hovered_];
    // This gives the parent's cell index, not a folder number; the root cell has no parent, so
    // hovering it gives nothing.
    return cell.parent != TreemapCell::kNoCell ? std::optional(cell.parent) : std::nullopt;
}

QString TreemapWidget::sentence() const {
    if (!totals_ || !folder_) {
        return qstring(texts::kSpaceWaiting);
    }
    // More than one cell means there are items on show, so there is no sentence; with only the
    // root, or no cells, it says why the map is empty.
    if (cells_.size() > 1) {
        return {};
    }
    const FolderTotals::Total& total = totals_->total(*folder_);
    if (total.files == 0) {
        return qstring(texts::kEmptyFolder);
    }
    return total.amount(measure_) == 0 ? qstring(texts::kNothingTaken) : QString();
}

TreemapWidget::Node TreemapWidget::node_of(const TreemapCell& cell) {
    // Folder and left-out cells both give a folder node, since their item is a folder index, as
    // tip's use of folder_path shows.
    return {cell.kind != TreemapCell::Kind::file, cell.item};
}

QString TreemapWidget::tip(const TreemapCell& cell) const {
    const FileTable& table = totals_->table();
    if (cell.kind == TreemapCell::Kind::file) {
        return qstring(texts::treemap_tip(display_text(table.path(cell.item)), cell.bytes));
    }
    std::string path = display_text(table.folder_path(cell.item));
    if (cell.kind == TreemapCell::Kind::left_out) {
        path += '\n';
        path += texts::other_items_of_type(cell.count, type_name(cell.type));
    }
    return qstring(texts::treemap_tip(path, cell.bytes));
}

// Once per folder and size: the layout, its picture, and where the marked
// node now is.
void TreemapWidget::lay_out_if_needed() {
    if (laid_out_) {
        return;
    }
    laid_out_ = true;
    cells_.clear();
    // A removed folder lays out to no cells.
    if (totals_ && folder_ && !totals_->is_removed_folder(*folder_)) {
        const Rect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
        TreemapOptions options;
        options.measure = measure_;
        options.title = treemap_title_height(label_font());
        cells_ = lay_out_treemap(*totals_, *folder_, bounds, options);
    }
    paint_image();
    set_marked(marked_node_);
}

void TreemapWidget::paint_image() {
    const double ratio = devicePixelRatioF();
    // The image is in device pixels; it is null while the widget has no area.
    image_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    if (image_.isNull()) {
        return;  // no room yet
    }
    if (!totals_) {
        image_.fill(colors_.color(Colour::bg_light));
        image_.setDevicePixelRatio(ratio);
        return;
    }
    paint_treemap(image_, cells_, *totals_, colors_, {ratio, highlight_, label_font()});
}

void TreemapWidget::paintEvent(QPaintEvent*) {
    lay_out_if_needed();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
    if (const QString text = sentence(); !text.isEmpty()) {
        painter.setPen(colors_.color(Colour::text_muted));
        painter.setFont(app_font(10));
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         text);
        return;
    }
    painter.setBrush(Qt::NoBrush);
    // Cell 0 is the root and fills the widget, so its frame is never drawn.
    if (const auto folder = hovered_folder(); folder && *folder != 0) {
        painter.setPen(QPen(colors_.color(Colour::text), 2));
        painter.drawRect(QRectF(cell_rect(*folder)).adjusted(1, 1, -1, -1));
    }
    // A marked cell already has the thicker white frame, so the thin hover outline is left off.
    if (hovered_ && hovered_ != marked_) {
        painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
        painter.drawRect(cell_rect(*hovered_).adjusted(0, 0, -1, -1));
    }
    if (marked_) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(cell_rect(*marked_).adjusted(1, 1, -1, -1));
    }
}

void TreemapWidget::resizeEvent(QResizeEvent*) {
    refresh();
}

QRect TreemapWidget::outline_area(std::optional<std::uint32_t> cell) const {
    // Two pixels around the cell cover the 2-pixel pens drawn inside and on its edge.
    return cell && *cell < cells_.size() ? cell_rect(*cell).adjusted(-2, -2, 2, 2) : QRect();
}

void TreemapWidget::set_hovered(std::optional<std::uint32_t> cell) {
    if (cell == hovered_) {
        return;
    }
    const auto outlined = [&] {
        QRegion region = outline_area(hovered_);
        if (const auto folder = hovered_folder()) {
            // Its frame only: the inside is unchanged.
            const QRect area = outline_area(folder);
            // The folder outline is a 4-pixel ring, so its inside is left out of the repaint.
            region += QRegion(area).subtracted(area.adjusted(4, 4, -4, -4));
        }
        return region;
    };
    // Updating before and after the change erases the old outlines and draws the new ones.
    update(outlined());
    hovered_ = cell;
    update(outlined());
}

void TreemapWidget::set_marked(std::optional<Node> node) {
    marked_node_ = node;
    if (!laid_out_) {
        return;  // found once laid out
    }
    std::optional<std::uint32_t> found;
    for (std::uint32_t i = 0; node && i < cells_.size(); ++i) {
        const TreemapCell& cell = cells_[i];
        // A left-out cell gives the same node as its folder's cell, so it is passed over and only
        // the folder's own cell is marked.
        if (cell.kind != TreemapCell::Kind::left_out && node_of(cell) == *node) {
            found = i;
            break;
        }
    }
    if (found != marked_) {
        update(outline_area(marked_));
        marked_ = found;
        update(outline_area(marked_));
    }
}

bool TreemapWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto cell = cell_at(help->pos())) {
            QToolTip::showText(help->globalPos(), tip(cells_[*cell]), this, cell_rect(*cell));
        } else {
            QToolTip::hideText();
        }
        // Handled here: with no cell under the pointer, any tip shown is hidden.
        return true;
    }
    return QWidget::event(event);
}

void TreemapWidget::mouseMoveEvent(QMouseEvent* event) {
    set_hovered(cell_at(event->position().toPoint()));
}

void TreemapWidget::leaveEvent(QEvent*) {
    set_hovered(std::nullopt);
}

void TreemapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const auto cell = cell_at(event->position().toPoint())) {
        emit clicked(node_of(cells_[*cell]));
    }
}

void TreemapWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const auto cell = cell_at(event->position().toPoint());
    if (!cell) {
        return;
    }
    const TreemapCell& at = cells_[*cell];
    // A file's folder is the item of its parent cell, so double-clicking a file opens the folder
    // holding it.
    const std::uint32_t folder =
        at.kind == TreemapCell::Kind::file ? cells_[at.parent].item : at.item;
    // Double-clicking inside the folder already shown emits nothing.
    if (folder != folder_) {
        emit folder_opened(folder);
    }
}

std::optional<std::uint32_t> TreemapWidget::folder_below_root_at(const QPoint& pos) {
    std::optional<std::uint32_t> at = cell_at(pos);
    // Up from the tile to the folder right below the root.
    while (at && cells_[*at].parent != TreemapCell::kNoCell && cells_[*at].parent != 0) {
        at = cells_[*at].parent;
    }
    // Hitting the root itself, or a file lying straight under the root, opens nothing.
    if (!at || *at == 0 || cells_[*at].kind != TreemapCell::Kind::folder) {
        return std::nullopt;
    }
    return at;
}

void TreemapWidget::wheelEvent(QWheelEvent* event) {
    // Without Ctrl, or with only horizontal motion, the wheel goes to the base class, which leaves
    // it to the parent.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // Wheel down asks to zoom out; wheel up opens the folder under the pointer one level below the
    // root.
    if (event->angleDelta().y() < 0) {
        emit zoom_out_requested();
    } else if (const auto cell = folder_below_root_at(event->position().toPoint())) {
        emit folder_opened(cells_[*cell].item);
    }
}

void TreemapWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto cell = cell_at(event->pos())) {
        emit menu_requested(node_of(cells_[*cell]), event->globalPos());
    }
}

}  // namespace vantorel
