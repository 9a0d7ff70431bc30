/*
 * Turns a file type into its fixed colour from the table, and uses the palette background as the
 * folder frame.
 */
#include "space/view/type_colours.h"

namespace vantorel {

QColor type_colour(FileType type) {
    return QColor(QLatin1String(kTypeColours[static_cast<std::size_t>(type)]));
}

QColor folder_frame_colour(const Palette& colors) {
    return colors.color(Colour::bg);
}

}  // namespace vantorel
