#pragma once
// The window "清理完成": freed space, number of removed entries and, when
// some were refused, the number of failures. Its lines are the labels
// "freed_label" ("释放空间: {size}"), "count_label" ("清理文件: {n} 个") and,
// only when there is something to say, "failure_label" (entries refused),
// "special_label" (sockets, FIFOs or devices left) and "note_label" (none
// of the folders exists).

#include "cleanup/core/cleanup_engine.h"
#include "ui/owned_window.h"
#include "ui/palette.h"

class QPushButton;

namespace vantorel {

class CleanupResultWindow final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the window as a window of `owner`; the caller shows it.
    // `locations_found`: whether any folder of the chosen categories exists.
    CleanupResultWindow(QWidget* owner, const Palette& colors, const CleanupResult& result,
                        bool locations_found = true);

private:
    QWidget* create_summary_card(const CleanupResult& result, bool locations_found);

    const Palette& colors_;
    QPushButton* done_button_ = nullptr;  // "完成"
};

}  // namespace vantorel
