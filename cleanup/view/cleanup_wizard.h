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

// The wizard's tick map: each category's key and whether its box is
// ticked, in catalogue order.
struct CleanupTick {
    std::string key;
    bool ticked = false;
};
using CleanupVars = std::vector<CleanupTick>;

class CleanupWizard final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the wizard as a window of `owner`, low-risk categories ticked.
    // The caller shows it and follows `start_requested`.
    CleanupWizard(QWidget* owner, const Palette& colors, const CleanupCatalogue& catalogue);

    // Its tick map as it stands.
    CleanupVars cleanup_vars() const;

signals:
    void start_requested();  // "🗑️ 开始清理"

private:
    // A category's tick box, by key.
    struct Tick {
        std::string key;
        QCheckBox* box = nullptr;
    };

    QWidget* create_category_list(const CleanupCatalogue& catalogue);
    QWidget* create_category_card(const CleanupCategory& category);
    QWidget* create_bottom_bar();

    const Palette& colors_;
    std::vector<Tick> ticks_;  // in catalogue order
    QScrollArea* scroll_area_ = nullptr;
    QPushButton* start_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;  // "取消"
};

}  // namespace vantorel
