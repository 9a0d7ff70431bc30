#pragma once
// The window "清理完成": freed space, number of removed entries and, when
// some were refused, the number of failures.

#include <QWidget>

#include "ui/palette.h"
#include "cleanup/core/cleanup_engine.h"

class QLabel;
class QPushButton;

namespace vantorel {

class CleanupResultWindow final : public QWidget {
    Q_OBJECT
public:
    // Builds the window as a window of `owner`; the caller shows it.
    CleanupResultWindow(QWidget* owner, const Palette& colors, const CleanupResult& result);

    QLabel* freed_label = nullptr;       // "释放空间: {size}"
    QLabel* count_label = nullptr;       // "清理文件: {n} 个"
    QLabel* failure_label = nullptr;     // only when something was refused
    QPushButton* done_button = nullptr;  // "完成"

private:
    QWidget* create_summary_card(const CleanupResult& result);

    const Palette& colors_;
};

}  // namespace vantorel
