#pragma once
// The window "清理完成": freed space, number of removed entries and, when
// some were refused, the number of failures.

#include "cleanup/core/cleanup_engine.h"
#include "ui/owned_window.h"
#include "ui/palette.h"

class QLabel;
class QPushButton;

namespace vantorel {

class CleanupResultWindow final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the window as a window of `owner`; the caller shows it.
    // `locations_found`: whether any folder of the chosen categories exists.
    CleanupResultWindow(QWidget* owner, const Palette& colors, const CleanupResult& result,
                        bool locations_found = true);

    QLabel* freed_label = nullptr;       // "释放空间: {size}"
    QLabel* count_label = nullptr;       // "清理文件: {n} 个"
    QLabel* failure_label = nullptr;     // only when something was refused
    QLabel* special_label = nullptr;     // only when sockets, FIFOs or devices stayed
    QLabel* note_label = nullptr;        // only when none of the folders exists
    QPushButton* done_button = nullptr;  // "完成"

private:
    QWidget* create_summary_card(const CleanupResult& result, bool locations_found);

    const Palette& colors_;
};

}  // namespace vantorel
