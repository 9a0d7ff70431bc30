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
    // Builds the menu as a window of `owner`; the caller shows it and
    // follows its two requests.
    AssistantMenu(QWidget* owner, const Palette& colors);

signals:
    void analysis_requested();  // "📊 一键体检"
    void wizard_requested();    // "🧹 智能清理"

private:
    QPushButton* analyze_button_ = nullptr;
    QPushButton* clean_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;  // "取消"
};

}  // namespace vantorel
