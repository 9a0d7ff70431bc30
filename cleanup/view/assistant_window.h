#pragma once
// What the assistant's windows share: each is a non-modal window of its own,
// owned by the main window, and some widths are given in characters.

#include <QString>
#include <initializer_list>

#include "ui/palette.h"

class QFont;
class QMargins;
class QPushButton;
class QSize;
class QVBoxLayout;
class QWidget;

namespace vantorel {

// Makes `window` a separate non-modal window of `owner` (closed with it,
// freed when closed) with the given title, size and the `bg` background,
// and returns its column layout.
QVBoxLayout* set_up_owned_window(QWidget* window, QWidget* owner, const QString& object_name,
                                 const QString& title, QSize size, const Palette& colors);

// A vertical layout on `widget` without margins or spacing: the windows set
// every gap themselves.
QVBoxLayout* tight_column(QWidget* widget);

// `buttons` side by side, `gap` pixels apart, inside `margins`; extra width
// goes to the right of them.
QWidget* button_bar(std::initializer_list<QPushButton*> buttons, const QMargins& margins, int gap);

// Adds `widget` to `layout`, centred, with `above` and `below` pixels of
// space around it.
void add_centred(QVBoxLayout* layout, QWidget* widget, int above, int below);

// A plain widget holding `body` with `x` pixels of margin at the sides and
// `y` above and below.
QWidget* with_margins(QWidget* body, int x, int y);

// The width of `count` characters of `font`, measured on the digit zero.
int width_in_chars(const QFont& font, int count);

}  // namespace vantorel
