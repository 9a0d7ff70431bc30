/*
 * Gives a palette colour's text, read from its table entry, as a QString.
 */
#include "ui/palette.h"

namespace vantorel {

QString Palette::operator[](Colour name) const {
    const std::string_view colour = entry(name).colour;
    return QString::fromLatin1(colour.data(), static_cast<qsizetype>(colour.size()));
}

}  // namespace vantorel
