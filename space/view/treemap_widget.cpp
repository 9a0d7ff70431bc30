#include "space/view/treemap_widget.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <array>
#include <cmath>

#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"
#include "space/view/type_colours.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

// A layout rectangle in device pixels. Edges are rounded, not sizes, so
// neighbours meet without a gap or an overlap.
QRect device_rect(const Rect& r, double ratio) {
    const auto x0 = static_cast<int>(std::lround(r.x * ratio));
    const auto y0 = static_cast<int>(std::lround(r.y * ratio));
    const auto x1 = static_cast<int>(std::lround(r.right() * ratio));
    const auto y1 = static_cast<int>(std::lround(r.bottom() * ratio));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

TreemapWidget::TreemapWidget(const Palette& colors, QWidget* parent)
    : QWidget(parent), colors_(colors) {
    setObjectName(QStringLiteral("treemap"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 100);
}

void TreemapWidget::show_folder(std::shared_ptr<const FolderTotals> totals, std::uint32_t folder) {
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

void TreemapWidget::refresh() {
    laid_out_ = false;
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
    return vantorel::cell_at(cells_, pos.x() + 0.5, pos.y() + 0.5);
}

QRect TreemapWidget::cell_rect(std::uint32_t cell) const {
    return device_rect(cells_[cell].rect, 1.0);
}

TreemapWidget::Node TreemapWidget::node_of(const TreemapCell& cell) {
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
        path += texts::other_items(cell.count);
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
    if (totals_ && folder_ && !totals_->is_removed_folder(*folder_)) {
        const Rect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
        cells_ = lay_out_treemap(*totals_, *folder_, bounds);
    }
    paint_image();
    set_marked(marked_node_);
}

// Solid fills only, an outline being a fill under a smaller one: the
// raster engine's fastest path, for tens of thousands of rectangles.
void TreemapWidget::paint_image() {
    const double ratio = devicePixelRatioF();
    image_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    if (image_.isNull()) {
        return;  // no room yet
    }
    image_.fill(colors_.color("bg_light"));
    std::array<QColor, 7> fills, edges;  // by type
    for (std::size_t type = 0; type < fills.size(); ++type) {
        fills[type] = type_colour(static_cast<FileType>(type), colors_);
        edges[type] = fills[type].darker(140);  // neighbours of a type apart
    }
    const QColor frame = colors_.color("bg");
    const QColor folder_area = folder_area_colour(colors_);
    const QBrush many_small(colors_.color("text_muted"), Qt::BDiagPattern);
    QPainter painter(&image_);
    for (const TreemapCell& cell : cells_) {
        const QRect r = device_rect(cell.rect, ratio);
        const QRect inner = r.adjusted(1, 1, -1, -1);
        switch (cell.kind) {
            case TreemapCell::Kind::folder:
                painter.fillRect(r, frame);
                painter.fillRect(inner, folder_area);
                break;
            case TreemapCell::Kind::file: {
                const auto type = static_cast<std::size_t>(totals_->table().type(cell.item));
                if (r.width() > 3 && r.height() > 3) {
                    painter.fillRect(r, edges[type]);
                    painter.fillRect(inner, fills[type]);
                } else {
                    painter.fillRect(r, fills[type]);
                }
                break;
            }
            case TreemapCell::Kind::left_out:
                painter.fillRect(r, folder_area);
                painter.fillRect(r, many_small);
                break;
        }
    }
    painter.end();
    image_.setDevicePixelRatio(ratio);
}

void TreemapWidget::paintEvent(QPaintEvent*) {
    lay_out_if_needed();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
    if (cells_.empty()) {
        painter.setPen(colors_.color("text_muted"));
        painter.setFont(app_font(10));
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         qstring(texts::kSpaceWaiting));
        return;
    }
    painter.setBrush(Qt::NoBrush);
    if (hovered_ && hovered_ != marked_) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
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
    return cell && *cell < cells_.size() ? cell_rect(*cell).adjusted(-2, -2, 2, 2) : QRect();
}

void TreemapWidget::set_hovered(std::optional<std::uint32_t> cell) {
    if (cell == hovered_) {
        return;
    }
    update(outline_area(hovered_));
    hovered_ = cell;
    update(outline_area(hovered_));
}

void TreemapWidget::set_marked(std::optional<Node> node) {
    marked_node_ = node;
    if (!laid_out_) {
        return;  // found once laid out
    }
    std::optional<std::uint32_t> found;
    for (std::uint32_t i = 0; node && i < cells_.size(); ++i) {
        const TreemapCell& cell = cells_[i];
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
    const std::uint32_t folder =
        at.kind == TreemapCell::Kind::file ? cells_[at.parent].item : at.item;
    if (folder != folder_) {
        emit folder_opened(folder);
    }
}

void TreemapWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto cell = cell_at(event->pos())) {
        emit menu_requested(node_of(cells_[*cell]), event->globalPos());
    }
}

}  // namespace vantorel
