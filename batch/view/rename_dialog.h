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

signals:
    // "确定": rename this window's selection by its rule.
    void confirmed();

private:
    const std::vector<BatchFile> selection_;
    QLineEdit* prefix_entry_ = nullptr;   // "前缀:"
    QLineEdit* suffix_entry_ = nullptr;   // "后缀:"
    QCheckBox* numbering_box_ = nullptr;  // "添加编号"
    QPushButton* confirm_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
};

}  // namespace vantorel
