#include "ui/palette.h"

namespace vantorel {

QString Palette::operator[](std::string_view key) const {
    for (const PaletteEntry& entry : kEntries) {
        if (entry.key == key) {
            return QString::fromLatin1(entry.colour.data(),
                                       static_cast<qsizetype>(entry.colour.size()));
        }
    }
    return QStringLiteral("#FF00FF");
}

}  // namespace vantorel
