#pragma once
// "批量重命名": the rename rule's window. Non-modal, owned by the main window,
// gone when closed. Each window holds the selection it was opened for, so
// that several can be open at once, each renaming its own files.

#include <vector>

#include "batch/core/batch_operations.h"
#include "batch/core/rename_rule.h"
#include "ui/owned_window.h"
#include "ui/palette.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vantorel {

class RenameDialog final : public OwnedWindow {
    Q_OBJECT
public:
    // `selection`: the files to rename, in display order, taken when the
    // rename button was pressed.
    RenameDialog(QWidget* owner, const Palette& colors, std::vector<BatchFile> selection);

    // The rule as entered.
    RenameRule rule() const;
    const std::vector<BatchFile>& selection() const { return selection_; }

    QLineEdit* prefix_entry = nullptr;
    QLineEdit* suffix_entry = nullptr;
    QCheckBox* numbering_box = nullptr;
    QPushButton* confirm_button = nullptr;
    QPushButton* cancel_button = nullptr;

signals:
    // "确定": rename this window's selection by its rule.
    void confirmed();

private:
    const std::vector<BatchFile> selection_;
};

}  // namespace vantorel
