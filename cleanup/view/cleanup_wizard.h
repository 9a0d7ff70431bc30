#pragma once
// The cleanup wizard "C盘清理向导": one card per cleanup category with a tick
// box, its risk tag and description, and the start and cancel buttons.

#include <string>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"
#include "ui/owned_window.h"
#include "ui/palette.h"

class QCheckBox;
class QPushButton;
class QScrollArea;

namespace vantorel {

// A category's tick box, by key.
struct CleanupTick {
    std::string key;
    QCheckBox* box = nullptr;
};
// The wizard's ticks, in catalogue order.
using CleanupVars = std::vector<CleanupTick>;

class CleanupWizard final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the wizard as a window of `owner`, low-risk categories ticked.
    // The caller shows it and wires the start button.
    CleanupWizard(QWidget* owner, const Palette& colors, const CleanupCatalogue& catalogue);

    CleanupVars cleanup_vars;
    QScrollArea* scroll_area = nullptr;
    QPushButton* start_button = nullptr;   // "🗑️ 开始清理"
    QPushButton* cancel_button = nullptr;  // "取消"

private:
    QWidget* create_category_list(const CleanupCatalogue& catalogue);
    QWidget* create_category_card(const CleanupCategory& category);
    QWidget* create_bottom_bar();

    const Palette& colors_;
};

}  // namespace vantorel
