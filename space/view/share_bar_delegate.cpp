/*
 * Paints the share column. It first lets the style draw the cell's usual background and selection
 * with the text taken out, then draws a track across most of the cell, fills the part of it given
 * by the row's kShareRole value, and writes the model's own text, the percentage, right-aligned in
 * the space left beside the track.
 */
#include "space/view/share_bar_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

#include "space/view/folder_tree_model.h"

namespace vantorel {

ShareBarDelegate::ShareBarDelegate(const Palette& colors, QObject* parent)
    : QStyledItemDelegate(parent), colors_(colors) {}

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The row's background and selection as the other cells draw them.
    QStyleOptionViewItem plain(option);
    // initStyleOption puts the model's display text for this index into the copy. It is kept for
    // drawing beside the bar and cleared so that the style draws no text under the bar.
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    // There are 6 pixels of margin on each side. The text gets the width of "100.0%", the widest
    // percentage, plus 8 pixels of gap, and the track gets what remains. The track's width is held
    // at no less than 0, so a narrow column never gives a rectangle of negative width.
    const QRect area = option.rect.adjusted(6, 0, -6, 0);
    const int text_width = option.fontMetrics.horizontalAdvance(QStringLiteral("100.0%")) + 8;
    const int bar_height = std::max(4, option.fontMetrics.height() / 2);
    const QRect track(area.left(), area.center().y() - bar_height / 2,
                      std::max(0, area.width() - text_width), bar_height);
    // The share is clamped so that a value outside 0 to 1 never fills past the track's end or
    // backwards. For example, a share of 0.25 on a 200-pixel track fills 50 pixels.
    const double share = std::clamp(index.data(FolderTreeModel::kShareRole).toDouble(), 0.0, 1.0);
    // save and restore keep the pen set below from reaching the painting of the next cell.
    painter->save();
    painter->fillRect(track, colors_.color(selected ? Colour::primary_dark : Colour::border));
    painter->fillRect(QRectF(track.left(), track.top(), track.width() * share, track.height()),
                      selected ? QColor(Qt::white) : colors_.color(Colour::primary));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(track.right() + 1, area.top(), text_width, area.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

}  // namespace vantorel
