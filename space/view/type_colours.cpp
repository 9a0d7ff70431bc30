#include "space/view/type_colours.h"

namespace vantorel {

QColor type_colour(FileType type, const Palette& colors) {
    switch (type) {
        case FileType::image:
            return colors.color("info");
        case FileType::video:
            return colors.color("accent");
        case FileType::audio:
            return colors.color("success");
        case FileType::document:
            return colors.color("warning");
        case FileType::archive:
            return colors.color("danger");
        case FileType::code:
            return colors.color("primary");
        case FileType::other:
            break;
    }
    // Slate, between `text_muted` and `border`: present, but not loud.
    return QColor(0x64, 0x74, 0x8B);
}

QColor folder_area_colour(const Palette& colors) {
    return colors.color("border");
}

}  // namespace vantorel
