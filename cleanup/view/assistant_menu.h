#pragma once
// The assistant's menu "C盘清理助手": leads to the drive analysis and to the
// cleanup wizard.

#include "ui/owned_window.h"
#include "ui/palette.h"

class QPushButton;

namespace vantorel {

class AssistantMenu final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the menu as a window of `owner`; the caller shows it and wires
    // the two function buttons.
    AssistantMenu(QWidget* owner, const Palette& colors);

    QPushButton* analyze_button = nullptr;  // "📊 一键体检"
    QPushButton* clean_button = nullptr;    // "🧹 智能清理"
    QPushButton* cancel_button = nullptr;   // "取消"
};

}  // namespace vantorel
