#pragma once
// A bar of two parts: the lead takes the row's spare width and the tail sits
// at its right, or, when the window is too narrow for both side by side,
// the tail moves below the lead, still at the right. The control bar's
// folder entry and its five action buttons are such a pair: at large
// scaling they no longer fit a screen's width in one row.

#include <QLayout>

namespace vantorel {

class TwoPartRow final : public QLayout {
public:
    // `gap`: pixels between the parts side by side; `row_gap`: between the
    // rows when wrapped.
    TwoPartRow(QWidget* parent, QWidget* lead, QWidget* tail, int gap, int row_gap);
    ~TwoPartRow() override;

    // Whether the parts stand side by side at `width` (the bar's width).
    bool fits_in_one_row(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int inner(int width) const;  // `width` less the side margins
    int one_row_height() const;

    QLayoutItem* lead_ = nullptr;
    QLayoutItem* tail_ = nullptr;
    int gap_;
    int row_gap_;
};

}  // namespace vantorel
