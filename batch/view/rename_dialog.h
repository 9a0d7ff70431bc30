#pragma once
// "批量重命名": the rename rule's window. Non-modal, owned by the main window,
// gone when closed.

#include <QWidget>

#include "ui/palette.h"
#include "batch/core/rename_rule.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vantorel {

class RenameDialog : public QWidget {
    Q_OBJECT
public:
    RenameDialog(QWidget* owner, const Palette& colors);

    // The rule as entered.
    RenameRule rule() const;

    QLineEdit* prefix_entry = nullptr;
    QLineEdit* suffix_entry = nullptr;
    QCheckBox* numbering_box = nullptr;
    QPushButton* confirm_button = nullptr;
    QPushButton* cancel_button = nullptr;
};

}  // namespace vantorel
