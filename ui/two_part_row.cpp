/*
 * Lays out two widget items side by side, or in two stacked rows when the width is short. The
 * constructor's addWidget calls pass through addItem, which fills lead_ and then tail_.
 * fits_in_one_row chooses the mode, and both heightForWidth and setGeometry use it, so the height
 * asked for matches the placement made. The layout deletes both items when it is destroyed.
 */
#include "ui/two_part_row.h"

#include <QWidget>
#include <algorithm>

namespace vantorel {

TwoPartRow::TwoPartRow(QWidget* parent, QWidget* lead, QWidget* tail, int gap, int row_gap)
    : QLayout(parent), gap_(gap), row_gap_(row_gap) {
    addWidget(lead);
    addWidget(tail);
}

TwoPartRow::~TwoPartRow() {
    delete lead_;
    delete tail_;
}

// Fills lead_ first, so the constructor's first addWidget becomes the lead and the second becomes
// the tail.
void TwoPartRow::addItem(QLayoutItem* item) {
    (lead_ == nullptr ? lead_ : tail_) = item;
}

int TwoPartRow::count() const {
    return (lead_ != nullptr) + (tail_ != nullptr);
}

QLayoutItem* TwoPartRow::itemAt(int index) const {
    return index == 0 ? lead_ : index == 1 ? tail_ : nullptr;
}

QLayoutItem* TwoPartRow::takeAt(int index) {
    QLayoutItem* item = itemAt(index);
    if (index == 0) {
        // Taking the lead moves the tail to index 0, which keeps itemAt's indices dense and in
        // step with count.
        lead_ = std::exchange(tail_, nullptr);
    } else if (index == 1) {
        tail_ = nullptr;
    }
    return item;
}

int TwoPartRow::inner(int width) const {
    const QMargins m = contentsMargins();
    return width - m.left() - m.right();
}

bool TwoPartRow::fits_in_one_row(int width) const {
    // The lead may shrink to its minimum, but the tail keeps its hint. With margins of 10 on each
    // side, a lead minimum of 100, a gap of 8 and a tail of 300, a width of 418 wraps (inner 398 <
    // 408) and 428 fits.
    return lead_->minimumSize().width() + gap_ + tail_->sizeHint().width() <= inner(width);
}

int TwoPartRow::one_row_height() const {
    return std::max(lead_->sizeHint().height(), tail_->sizeHint().height());
}

QSize TwoPartRow::sizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(lead_->sizeHint().width() + gap_ + tail_->sizeHint().width(), one_row_height()) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TwoPartRow::minimumSize() const {
    const QMargins m = contentsMargins();
    // This is the width of the wrapped form, where the parts are stacked.
    const int width = std::max(lead_->minimumSize().width(), tail_->sizeHint().width());
    return QSize(width + m.left() + m.right(), one_row_height() + m.top() + m.bottom());
}

int TwoPartRow::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int parts = fits_in_one_row(width)
                          ? one_row_height()
                          : lead_->sizeHint().height() + row_gap_ + tail_->sizeHint().height();
    return parts + m.top() + m.bottom();
}

void TwoPartRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QSize tail = tail_->sizeHint().boundedTo(area.size());
    const int lead_height = lead_->sizeHint().height();
    if (fits_in_one_row(rect.width())) {
        const int height = one_row_height();
        const int lead_width = area.width() - gap_ - tail.width();
        lead_->setGeometry(
            QRect(area.left(), area.top() + (height - lead_height) / 2, lead_width, lead_height));
        tail_->setGeometry(QRect(
            QPoint(area.right() - tail.width() + 1, area.top() + (height - tail.height()) / 2),
            tail));
        return;
    }
    lead_->setGeometry(QRect(area.left(), area.top(), area.width(), lead_height));
    tail_->setGeometry(
        QRect(QPoint(area.right() - tail.width() + 1, area.top() + lead_height + row_gap_), tail));
}

}  // namespace vantorel
