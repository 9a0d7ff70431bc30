#pragma once
// The "占比" column: a bar in `primary` for the share of the folder above,
// with the percentage beside it.

#include <QStyledItemDelegate>

#include "ui/palette.h"

namespace vantorel {

class ShareBarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ShareBarDelegate(const Palette& colors, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const Palette& colors_;
};

}  // namespace vantorel
