#pragma once
// The interface's font families. Inter travels inside the program, since a
// Windows machine does not have it, and so does Vantorel Symbols, made at
// build time with the symbols Inter lacks; the Chinese texts and the
// pictographs come from the system's fonts.

#include <QString>
#include <QStringList>

namespace vantorel {

// Adds the embedded Inter, regular and bold, and Vantorel Symbols to the
// application's fonts. False when one of them could not be loaded.
bool add_embedded_fonts();

// Inter and Vantorel Symbols, then the fonts of both systems for the
// Chinese texts (Noto Sans CJK SC on Linux, Microsoft YaHei on Windows) and
// the symbols and pictographs of Windows. A family the system lacks is passed over, so one list
// serves both.
QStringList interface_families();

// The same list as a style sheet's font-family value: "Inter", "…", ….
QString style_sheet_families();

}  // namespace vantorel
