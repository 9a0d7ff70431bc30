/*
 * Builds the cleanup wizard: a heading and hint, a scrolling column with one card per catalogue
 * category, and a bar with start and cancel. Each card's tick box is stored in ticks_ with its
 * category key as the card is built. cleanup_vars later reads the boxes back in catalogue order.
 * The start button only emits start_requested; reading the ticks and closing the wizard are left
 * to whoever listens.
 */
#include "cleanup/view/cleanup_wizard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "cleanup/core/cleanup_texts.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

// Low maps to success and medium to warning. High, and any value outside the switch, falls through
// to danger.
QString risk_colour(CleanupRisk risk, const Palette& colors) {
    switch (risk) {
        case CleanupRisk::low:
            return colors[Colour::success];
        case CleanupRisk::medium:
            return colors[Colour::warning];
        case CleanupRisk::high:
            break;
    }
    return colors[Colour::danger];
}

}  // namespace

CleanupWizard::CleanupWizard(QWidget* owner, const Palette& colors,
                             const CleanupCatalogue& catalogue)
    : OwnedWindow(owner, QStringLiteral("cleanup_wizard"), QStringLiteral("C盘清理向导"), colors),
      colors_(colors) {
    auto* body = new QWidget;
    QVBoxLayout* layout = tight_column(body);
    add_centred(layout,
                coloured_label(QStringLiteral("🧹 C盘智能清理向导"), app_font(18, true),
                               colors[Colour::text]),
                20, 20);
    add_centred(layout,
                coloured_label(QStringLiteral("以下是安全可清理的项目，请勾选您要清理的内容"),
                               app_font(10), colors[Colour::text_muted]),
                0, 20);
    // Stretch factor 1 hands all spare height to the card list, so the heading and the button bar
    // keep their natural sizes.
    layout->addWidget(create_category_list(catalogue), 1);
    // The cards scroll in their own list; the heading and the buttons stay.
    lay_out(body, create_bottom_bar(), QSize(900, 700), start_button_, scroll_area_);
}

CleanupVars CleanupWizard::cleanup_vars() const {
    CleanupVars vars;
    // Reads each box at the moment of the call, so the user's changes since the defaults are what
    // the caller gets.
    for (const Tick& tick : ticks_) {
        vars.push_back({tick.key, tick.box->isChecked()});
    }
    return vars;
}

QWidget* CleanupWizard::create_category_list(const CleanupCatalogue& catalogue) {
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("cleanup_cards"));
    cards->setStyleSheet(
        QStringLiteral("QWidget#cleanup_cards { background: %1; }").arg(colors_[Colour::bg]));
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(30, 5, 30, 5);
    column->setSpacing(10);
    // An empty catalogue leaves only the stretch: the list shows no cards.
    for (const CleanupCategory& category : catalogue) {
        column->addWidget(create_category_card(category));
    }
    column->addStretch(1);

    scroll_area_ = new QScrollArea;
    scroll_area_->setObjectName(QStringLiteral("scroll_area"));
    scroll_area_->setFrameShape(QFrame::NoFrame);
    scroll_area_->setWidgetResizable(true);  // the scroll region follows the cards
    scroll_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown, so its width stays reserved whether or not the cards
    // overflow the view.
    scroll_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_area_->setWidget(cards);
    // 30 pixels at the left of the list and at the right of its scroll bar.
    return with_margins(scroll_area_, 30, 10);
}

QWidget* CleanupWizard::create_category_card(const CleanupCategory& category) {
    QFrame* frame = card(colors_[Colour::bg_card]);
    QVBoxLayout* lines = tight_column(frame);

    auto* first_line = new QHBoxLayout;
    first_line->setContentsMargins(15, 10, 15, 10);
    first_line->setSpacing(0);
    auto* box = new QCheckBox(qstring(category.name));
    box->setObjectName(QStringLiteral("category_tick"));
    box->setFont(app_font(11, true));
    box->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; spacing: 10px; }").arg(colors_[Colour::text]));
    // Only low-risk categories start ticked; medium and high ones must be ticked by hand.
    box->setChecked(category.risk == CleanupRisk::low);
    // Pushed in the same order the cards are added, which keeps ticks_ in catalogue order. The box
    // belongs to the card's widget tree, so the pointer is valid while the wizard lives.
    ticks_.push_back({category.key, box});
    first_line->addWidget(box);
    first_line->addSpacing(5);
    // The tag is the risk text in brackets, coloured by risk_colour.
    const QString tag = QStringLiteral("[%1]").arg(qstring(texts::risk_tag(category.risk)));
    first_line->addWidget(coloured_label(tag, app_font(9), risk_colour(category.risk, colors_)));
    first_line->addStretch(1);
    lines->addLayout(first_line);

    QLabel* description =
        coloured_label(qstring(category.description), app_font(9), colors_[Colour::text_muted]);
    description->setWordWrap(true);
    // Wrapping is capped at 800 pixels inside the 900-pixel window.
    description->setMaximumWidth(800);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* second_line = new QHBoxLayout;
    // The 45-pixel left margin indents the description against the first line's 15-pixel margin,
    // under the tick box.
    second_line->setContentsMargins(45, 0, 15, 10);
    second_line->addWidget(description, 1);
    lines->addLayout(second_line);
    return frame;
}

QWidget* CleanupWizard::create_bottom_bar() {
    start_button_ = new QPushButton(QStringLiteral("🗑️ 开始清理"));
    start_button_->setObjectName(QStringLiteral("start_button"));
    style_button(start_button_,
                 action_look(colors_[Colour::danger], fixed_colours::kRedPressed, 30, 12, 12));
    cancel_button_ = new QPushButton(QStringLiteral("取消"));
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    style_button(cancel_button_, secondary_look(colors_, 30, 12, 12));
    // Start only forwards the click as start_requested; cancel closes the window.
    connect(start_button_, &QPushButton::clicked, this, &CleanupWizard::start_requested);
    connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);
    return button_bar({start_button_, cancel_button_}, QMargins(30, 20, 30, 20), 10);
}

}  // namespace vantorel
