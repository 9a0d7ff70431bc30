#pragma once
// One fixed colour per type category, for the treemap's rectangles, its
// legend and the folder tree's file marks. They are chosen to be told
// apart on the dark background: light and saturated, in the palette's
// family of hues, every two of them at least 28 apart by CIEDE2000 (the
// closest pair, images and videos, 28.9), each at least 29 from `bg_light`.

#include <QColor>
#include <array>

#include "catalogue/core/file_types.h"
#include "ui/palette.h"

namespace vantorel {

// In the order of FileType.
inline constexpr std::array<const char*, kTypeCount> kTypeColours = {
    "#7DD3FC",  // images: sky
    "#D8B4FE",  // videos: purple
    "#059669",  // audio: emerald
    "#F59E0B",  // documents: amber (the palette's `warning`)
    "#F87171",  // archives: red
    "#BEF264",  // code: lime
    "#64748B",  // other: slate, present but not loud
};

QColor type_colour(FileType type);

// The frame of a large folder in the treemap, and the background.
QColor folder_frame_colour(const Palette& colors);

}  // namespace vantorel
