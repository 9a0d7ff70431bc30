#pragma once
// Windows that fit their screen. At large scaling a laptop screen offers the
// program far fewer pixels than the layouts were drawn for (a 1600 by 900
// screen at 200 % is 800 by 450), so every window opens at its own size only
// where that fits the screen's free area, and is made smaller otherwise;
// its content then scrolls while its buttons stay in view.

#include <QMargins>
#include <QSize>
#include <optional>

class QScreen;
class QScrollArea;
class QWidget;

namespace vantorel {

// `preferred`, or less where the free area of `screen` (the screen less its
// taskbar) is smaller once the window's frame is added: its title bar and
// borders, as given, or a title bar's height when not.
QSize size_within_screen(QSize preferred, const QScreen* screen,
                         std::optional<QMargins> frame = std::nullopt);

// Sizes the top-level `window` to `preferred` within the free area of its
// owner's screen and places it over its owner, wholly inside that area.
void open_within_screen(QWidget* window, QSize preferred);

// A frameless scroll area around `body` that shows the window's background:
// the part of a window that scrolls when the window is too small for it.
QScrollArea* scrolling_body(QWidget* body);

}  // namespace vantorel
