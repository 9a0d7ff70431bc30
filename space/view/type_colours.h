#pragma once
// One fixed colour per type category, from the palette's family, for the
// treemap's rectangles, its legend and the folder tree's file marks.

#include <QColor>

#include "catalogue/core/file_types.h"
#include "ui/palette.h"

namespace vantorel {

QColor type_colour(FileType type, const Palette& colors);

// A folder's own area in the treemap: its frame, and what is too small to
// show on its own.
QColor folder_area_colour(const Palette& colors);

}  // namespace vantorel
