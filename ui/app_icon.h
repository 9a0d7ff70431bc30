#pragma once
// The program's icon, drawn at build time from packaging/icon/vantorel.svg
// into one picture per size and built into the program.

#include <QIcon>

namespace vantorel {

// The icon with every size built in (16 to 256 pixels), so each place that
// shows it (title bar, task bar, Alt+Tab) takes a drawn size, not a scaled one.
QIcon app_icon();

}  // namespace vantorel
