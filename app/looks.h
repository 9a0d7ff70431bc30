#pragma once
// The shared looks: fonts, flat buttons, the list and tab styles, and the
// dark theme of the whole application.

#include <QFont>
#include <QString>

#include "app/palette.h"

class QApplication;
class QPushButton;
class QTreeView;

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

// Flat button with a hand cursor, coloured as `look`, bold font.
void style_button(QPushButton* button, const ButtonLook& look);
// Action button: white bold text on a palette colour.
ButtonLook action_look(const QString& colour, const QString& pressed, int pad_x, int pad_y,
                       int points);
// Secondary button: `bg_light` background with `text` foreground.
ButtonLook secondary_look(const Palette& colors, int pad_x, int pad_y, int points);

// The list style of the all-files and large-file lists.
void apply_list_style(QTreeView* view);

// Dark palette, fonts and the short style sheet for tabs, lists, menus,
// entries and scroll bars.
void apply_theme(QApplication& app, const Palette& colors);

}  // namespace vantorel
