/*
 * Builds the assistant's start window: a title, a subtitle, two large function buttons and a
 * cancel button in one centred column. The buttons start nothing themselves. Their clicks are
 * forwarded to analysis_requested and wizard_requested, or close the window.
 */
#include "cleanup/view/assistant_menu.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

#include "ui/looks.h"

namespace vantorel {
namespace {

// Shared by the function buttons and the cancel button, so all three are the same width and line
// up.
constexpr int kButtonChars = 30;

// A large function button: two caption lines in a box three lines high.
QPushButton* function_button(const QString& name, const QString& caption, const QString& colour,
                             const QString& pressed) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    style_button(button, action_look(colour, pressed, 0, 0, 12));
    const QFont font = app_font(12, true);
    // Three line spacings of the bold 12-point font hold the two-line caption with room to spare.
    // The width comes from the same font, so both sizes follow it.
    button->setFixedSize(width_in_chars(font, kButtonChars), 3 * QFontMetrics(font).lineSpacing());
    return button;
}

}  // namespace

AssistantMenu::AssistantMenu(QWidget* owner, const Palette& colors)
    : OwnedWindow(owner, QStringLiteral("cleanup_menu"), QStringLiteral("C盘清理助手"), colors) {
    auto* body = new QWidget;
    QVBoxLayout* layout = tight_column(body);
    add_centred(layout,
                coloured_label(QStringLiteral("🧹 C盘清理助手"), app_font(20, true),
                               colors[Colour::text]),
                30, 30);
    add_centred(layout,
                coloured_label(QStringLiteral("专为小白用户设计，安全快速清理C盘"), app_font(11),
                               colors[Colour::text_muted]),
                0, 30);

    analyze_button_ = function_button(QStringLiteral("analyze_button"),
                                      QStringLiteral("📊 一键体检\n分析C盘占用情况"),
                                      colors[Colour::primary], colors[Colour::primary_dark]);
    clean_button_ = function_button(QStringLiteral("clean_button"),
                                    QStringLiteral("🧹 智能清理\n安全清理系统垃圾"),
                                    colors[Colour::success], fixed_colours::kGreenPressed);
    connect(analyze_button_, &QPushButton::clicked, this, &AssistantMenu::analysis_requested);
    connect(clean_button_, &QPushButton::clicked, this, &AssistantMenu::wizard_requested);
    add_centred(layout, analyze_button_, 10, 10);
    add_centred(layout, clean_button_, 10, 10);
    layout->addStretch(1);

    cancel_button_ = new QPushButton(QStringLiteral("取消"));
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    style_button(cancel_button_, secondary_look(colors, 0, 4, 10));
    // The font must be set before the width is measured on the next line, which reads it back from
    // the button. Otherwise the width would be computed from a different font.
    cancel_button_->setFont(app_font(10));  // the one plain, not bold, button
    cancel_button_->setFixedWidth(width_in_chars(cancel_button_->font(), kButtonChars));
    // Cancel only closes this window and emits neither request.
    connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);
    lay_out(body, button_bar({cancel_button_}, QMargins(0, 20, 0, 20), 0, true), QSize(500, 400),
            analyze_button_);
}

}  // namespace vantorel
