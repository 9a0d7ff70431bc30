#pragma once
// The secondary windows of the main window (the rename window, the
// assistant's menu, the cleanup wizard and its result, the drive analysis):
// each is a non-modal window of its own, owned by the main window, and laid
// out the same way, its content above a button row that stays in view
// whatever the screen. Some widths are given in characters.

#include <QDialog>
#include <QString>
#include <initializer_list>

#include "ui/palette.h"

class QFont;
class QMargins;
class QPushButton;
class QScrollArea;
class QSize;
class QVBoxLayout;

namespace vantorel {

// A separate non-modal window of `owner`, closed with it and freed when
// closed, on the `bg` background. Being a dialog, it closes on Escape, and
// Enter presses its default button or the button that has the focus.
class OwnedWindow : public QDialog {
    Q_OBJECT
public:
    OwnedWindow(QWidget* owner, const QString& object_name, const QString& title,
                const Palette& colors);

protected:
    // Lays the window out with `body` above `buttons`, which stay pinned to
    // the bottom edge; opens it at `size`, or within the screen's free area
    // where that is smaller; makes Tab follow the layout and Enter press
    // `default_button`. The body scrolls as a whole when the window is too
    // short for it, unless it holds its own scrolling `list`. Called once
    // the widgets are built.
    void lay_out(QWidget* body, QWidget* buttons, QSize size, QPushButton* default_button,
                 QScrollArea* list = nullptr);

    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* scroller_ = nullptr;  // what scrolls when the window is short
    bool shown_ = false;
};

// A vertical layout on `widget` without margins or spacing: the windows set
// every gap themselves.
QVBoxLayout* tight_column(QWidget* widget);

// `buttons` side by side, `gap` pixels apart, inside `margins`; extra width
// goes to the right of them, or to both sides when `centred`.
QWidget* button_bar(std::initializer_list<QPushButton*> buttons, const QMargins& margins, int gap,
                    bool centred = false);

// Adds `widget` to `layout`, centred, with `above` and `below` pixels of
// space around it.
void add_centred(QVBoxLayout* layout, QWidget* widget, int above, int below);

// A plain widget holding `body` with `x` pixels of margin at the sides and
// `y` above and below.
QWidget* with_margins(QWidget* body, int x, int y);

// The width of `count` characters of `font`, measured on the digit zero.
int width_in_chars(const QFont& font, int count);

}  // namespace vantorel
