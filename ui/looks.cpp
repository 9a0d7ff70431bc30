/*
 * Builds the application's look from the palette. apply_theme sets the Fusion style, loads the
 * embedded fonts and installs the icon and the dark palette. It also installs a style sheet whose
 * %…% placeholders are filled from the palette entries and the font families. The helpers below
 * give single widgets their part of that look: fonts with fallback lists, flat buttons whose own
 * style sheet draws padding, focus ring and faded text, coloured labels and cards, and list views
 * tagged so the sheet's QTreeView[look="list"] rules match them.
 */
#include "ui/looks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/app_fonts.h"
#include "ui/app_icon.h"

namespace vantorel {
namespace {

// The families are tried in order, each character taking the first one that has it; the style hint
// picks a generic family only when none of the named ones is installed.
QFont font_with_fallbacks(const QStringList& families, int points, bool bold,
                          QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Colours set without a group apply to every group (active, inactive, disabled). The three
// Disabled calls therefore come last; placed earlier, the later calls without a group would
// overwrite the muted text.
QPalette dark_palette(const Palette& colors) {
    QPalette palette;
    palette.setColor(QPalette::Window, colors.color(Colour::bg));
    palette.setColor(QPalette::WindowText, colors.color(Colour::text));
    palette.setColor(QPalette::Base, colors.color(Colour::bg_light));
    palette.setColor(QPalette::AlternateBase, colors.color(Colour::bg_card));
    palette.setColor(QPalette::Text, colors.color(Colour::text));
    palette.setColor(QPalette::PlaceholderText, colors.color(Colour::text_muted));
    palette.setColor(QPalette::Button, colors.color(Colour::bg_light));
    palette.setColor(QPalette::ButtonText, colors.color(Colour::text));
    palette.setColor(QPalette::Highlight, colors.color(Colour::primary));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::ToolTipBase, colors.color(Colour::bg_card));
    palette.setColor(QPalette::ToolTipText, colors.color(Colour::text));
    palette.setColor(QPalette::Mid, colors.color(Colour::border));
    palette.setColor(QPalette::Dark, colors.color(Colour::bg));
    palette.setColor(QPalette::Light, colors.color(Colour::bg_card));
    palette.setColor(QPalette::Disabled, QPalette::Text, colors.color(Colour::text_muted));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colors.color(Colour::text_muted));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colors.color(Colour::text_muted));
    return palette;
}

// Placeholders: %bg% and friends are replaced by the palette's colours,
// %families% by the interface's font families.
constexpr const char* kStyleSheet = R"(
QLineEdit { background: %bg_light%; color: %text%; border: none;
            selection-background-color: %primary%; selection-color: white; }
QTabWidget::pane { border: none; background: %bg_card%; }
QTabBar { background: %bg_card%; border: none; }
QTabBar::tab { background: %bg_light%; color: %text_muted%; border: none;
               padding: 12px 20px; margin: 1px 1px 0px 1px; font: bold 10pt %families%; }
QTabBar::tab:selected { background: %bg_card%; color: %text%; margin: 0px; }
QTabBar::tab:selected:focus { border: 2px solid %text%; padding: 10px 18px; }
QTreeView[look="list"] { background: %bg_light%; color: %text%; border: none;
                         font: 10pt %families%; }
QTreeView[look="list"]::item { padding: 2px 0px; }
QTreeView[look="list"]::item:selected { background: %primary%; color: white; }
QTreeView[look="list"] QHeaderView { background: %bg_card%; border: none; }
QTreeView[look="list"] QHeaderView::section { background: %bg_card%; color: %text%;
                         border: none; padding: 4px 6px; font: bold 10pt %families%; }
QTextEdit { background: %bg_light%; color: %text%; border: none; }
QMenu { background: %bg_light%; color: %text%; border: 1px solid %border%; }
QMenu::item { padding: 6px 24px; }
QMenu::item:selected { background: %primary%; color: white; }
QMenu::separator { height: 1px; background: %border%; margin: 4px 8px; }
QScrollBar:vertical { background: %bg_light%; width: 12px; margin: 0px; }
QScrollBar:horizontal { background: %bg_light%; height: 12px; margin: 0px; }
QScrollBar::handle { background: %border%; border-radius: 4px; min-height: 24px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

}  // namespace

QFont app_font(int points, bool bold) {
    return font_with_fallbacks(interface_families(), points, bold, QFont::SansSerif);
}

// Poppins is not among the embedded fonts, so the title uses it only where the system has it;
// otherwise the interface families take over.
QFont title_font() {
    return font_with_fallbacks(QStringList{QStringLiteral("Poppins")} + interface_families(), 28,
                               true, QFont::SansSerif);
}

// The TypeWriter hint falls back to the system's fixed-width family when none of the named ones
// exists.
QFont mono_font(int points) {
    return font_with_fallbacks({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("Noto Sans Mono CJK SC"),
                                QStringLiteral("Microsoft YaHei"), QStringLiteral("monospace")},
                               points, false, QFont::TypeWriter);
}

ButtonLook action_look(const QString& colour, const QString& pressed, int pad_x, int pad_y,
                       int points) {
    return ButtonLook{colour, pressed, QStringLiteral("white"), pad_x, pad_y, points};
}

// Pressed, a secondary button turns the border colour, the shade the style sheet also uses for
// menu borders and scroll bar handles.
ButtonLook secondary_look(const Palette& colors, int pad_x, int pad_y, int points) {
    return ButtonLook{colors[Colour::bg_light],
                      colors[Colour::border],
                      colors[Colour::text],
                      pad_x,
                      pad_y,
                      points};
}

void style_button(QPushButton* button, const ButtonLook& look) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(app_font(look.points, true));
    // Reached by Tab but not focused by a click, so the focus mark shows
    // where the keyboard is and a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // The focus mark is a ring in the text colour. Unfocused, the ring takes
    // the background colour and the padding gives up its width, so the button
    // keeps its size and looks as before.
    // Disabled, its text fades into the background: it shows that it does
    // nothing now, and keeps its place.
    const int ring = kFocusRing;
    // The disabled text is written as rgba from this colour's red, green and blue with a 35%
    // alpha, so it blends into the button's background.
    QColor faded(look.text_colour);
    faded.setAlphaF(0.35f);
    // QString::arg fills the lowest remaining placeholder, so the call order matters: colours go
    // to %1 and %2, the ring to %3, the paddings to %4 and %5, and the pressed and faded colours
    // to %6 and %7. With pad_y 12, pad_x 20 and a 2-pixel ring, the padding is 10px 18px, and the
    // border brings each side back to 12 and 20. secondary_look(colors, 15, 5, 9) gives 3px 13px.
    // std::max keeps a pad smaller than the ring from going negative.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2;"
                       " border: %3px solid %1; padding: %4px %5px; }"
                       " QPushButton:pressed { background: %6; border-color: %6; }"
                       " QPushButton:focus { border-color: %2; }"
                       " QPushButton:disabled { color: %7; }")
            .arg(look.colour, look.text_colour)
            .arg(ring)
            .arg(std::max(0, look.pad_y - ring))
            .arg(std::max(0, look.pad_x - ring))
            .arg(look.pressed, QStringLiteral("rgba(%1, %2, %3, 35%)")
                                   .arg(faded.red())
                                   .arg(faded.green())
                                   .arg(faded.blue())));
}

// Each new button is stored through action.button, so the caller's member points to it after the
// call. The gap goes only between buttons: three buttons get two spacings.
void add_action_buttons(QHBoxLayout* row, std::span<const ActionButton> buttons, int pad_x,
                        int pad_y, int points, int gap) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) {
            row->addSpacing(gap);
        }
        const ActionButton& action = buttons[i];
        *action.button = new QPushButton(QString::fromUtf8(action.text));
        // Without a name the button keeps Qt's empty default object name.
        if (action.object_name != nullptr) {
            (*action.button)->setObjectName(QString::fromUtf8(action.object_name));
        }
        style_button(*action.button,
                     action_look(action.colour, action.pressed, pad_x, pad_y, points));
        row->addWidget(*action.button);
    }
}

QLabel* coloured_label(const QString& text, const QFont& font, const QString& colour) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

// The rule is scoped to QFrame#card because a widget's style sheet also reaches its children, and
// QLabel derives from QFrame. An unscoped QFrame rule would paint every label and inner frame in
// the card colour too.
QFrame* card(const QString& colour, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: %1; }").arg(colour));
    frame->setObjectName(QStringLiteral("card"));
    return frame;
}

// The tab's own layout has no margins or spacing, so the bar runs edge to edge at its preferred
// height. Only the area holding `body` carries the margins and the stretch of 1.
void lay_out_tab(QWidget* tab, QWidget* bar, QWidget* body) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    auto* area = new QWidget;
    auto* margins = new QVBoxLayout(area);
    margins->setContentsMargins(20, 0, 20, 15);
    margins->addWidget(body);
    layout->addWidget(area, 1);
}

void apply_list_style(QTreeView* view) {
    // This is the property the sheet's QTreeView[look="list"] selectors match. Views without it
    // keep the plain theme.
    view->setProperty("look", QStringLiteral("list"));
    view->setFont(app_font(10));
    view->setFrameShape(QFrame::NoFrame);
}

void make_sortable(QTreeView* view) {
    view->setTextElideMode(Qt::ElideMiddle);
    // Enabling sorting sorts right away by the header's indicator column. Clearing the indicator
    // to -1 first means nothing is sorted until a heading is clicked.
    view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
}

void apply_theme(QApplication& app, const Palette& colors) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A failed load only warns; the families after Inter in interface_families still give a usable
    // font.
    if (!add_embedded_fonts()) {
        qWarning("Vantorel: an embedded font could not be loaded");
    }
    // Every window shows the program's icon (none sets one of its own).
    QApplication::setWindowIcon(app_icon());
    app.setPalette(dark_palette(colors));
    app.setFont(app_font(10));
    QString sheet = QString::fromUtf8(kStyleSheet);
    // Each palette key becomes a delimited placeholder, for example "bg_light" becomes
    // "%bg_light%". The closing % keeps "%bg%" from matching inside "%bg_light%", so the entries
    // can be replaced in any order.
    for (const PaletteEntry& entry : Palette::kEntries) {
        sheet.replace(QStringLiteral("%") +
                          QString::fromLatin1(entry.key.data(), entry.key.size()) +
                          QStringLiteral("%"),
                      colors[entry.name]);
    }
    // The font placeholder becomes the quoted list, "Inter", "Vantorel Symbols", … "sans-serif",
    // used by the tab, list and header font rules.
    sheet.replace(QStringLiteral("%families%"), style_sheet_families());
    app.setStyleSheet(sheet);
}

}  // namespace vantorel
