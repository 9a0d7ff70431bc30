#pragma once
// The shared looks: fonts, flat buttons, the list and tab styles, and the
// dark theme of the whole application.

#include <QFont>
#include <QString>

#include "ui/palette.h"

#include <span>

class QApplication;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

namespace vantorel {

// "Inter" at `points`, falling back to the system's sans-serif (and to the
// CJK and emoji fonts for glyphs Inter lacks).
QFont app_font(int points, bool bold = false);
// "Poppins" 28 bold for the product title, with the same fallbacks.
QFont title_font();
// "Consolas" at `points`, falling back to a monospace font.
QFont mono_font(int points);

struct ButtonLook {
    QString colour;   // background
    QString pressed;  // background while pressed
    QString text_colour = QStringLiteral("white");
    int pad_x = 20;
    int pad_y = 12;
    int points = 10;
};

// Width in pixels of the focus mark around a flat button.
constexpr int kFocusRing = 2;

// Flat button with a hand cursor, coloured as `look`, bold font, reached by
// Tab and then ringed in its text colour.
void style_button(QPushButton* button, const ButtonLook& look);
// Action button: white bold text on a palette colour.
ButtonLook action_look(const QString& colour, const QString& pressed, int pad_x, int pad_y,
                       int points);
// Secondary button: `bg_light` background with `text` foreground.
ButtonLook secondary_look(const Palette& colors, int pad_x, int pad_y, int points);

// One coloured action button of a row: where to keep it, its text, colours,
// and the object name that tests and tools find it by.
struct ActionButton {
    QPushButton** button;
    const char* text;
    QString colour;
    QString pressed;
    const char* object_name = nullptr;
};

// Adds `buttons` to `row` in order, `gap` pixels apart, each an action
// button with the given padding and bold font size.
void add_action_buttons(QHBoxLayout* row, std::span<const ActionButton> buttons, int pad_x,
                        int pad_y, int points, int gap = 5);

// A label in `font` and text colour `colour`.
QLabel* coloured_label(const QString& text, const QFont& font, const QString& colour);

// A frame filled with `colour` (cards, strips, the content area).
QFrame* card(const QString& colour, QWidget* parent = nullptr);

// Lays out a tab: `bar` along the top, `body` below it (20 pixels from the
// sides, 15 above the bottom) taking all the extra height.
void lay_out_tab(QWidget* tab, QWidget* bar, QWidget* body);

// The list style of the all-files and large-file lists.
void apply_list_style(QTreeView* view);

// Lets a click on a heading sort the list (a second click reverses); the
// list starts in its model's own order. Long texts are cut in the middle, so
// a path keeps its start and its file name.
void make_sortable(QTreeView* view);

// Dark palette, fonts and the short style sheet for tabs, lists, menus,
// entries and scroll bars.
void apply_theme(QApplication& app, const Palette& colors);

}  // namespace vantorel
