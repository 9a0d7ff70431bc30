#pragma once
// The picture of a laid-out treemap. Every file is a cushion: a tile
// shaded like a pillow lit from the upper left, as van Wijk and van de
// Wetering describe ("Cushion Treemaps", 1999), on which the nesting shows
// as ridges, so neighbouring tiles part without black frames. Large folders
// have a thin frame and a band with their name; tiles large enough carry
// their name and size.

#include <QFont>
#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

#include "space/core/treemap_layout.h"
#include "ui/palette.h"

namespace vantorel {

struct TreemapLook {
    double ratio = 1;  // device pixels per layout unit
    // Tiles of other types are dimmed; nothing: all shown alike.
    std::optional<FileType> highlight;
    QFont label_font;
};

// A layout rectangle in device pixels.
QRect device_rect(const Rect& r, double ratio);

// The band height the layout leaves for a folder's name, in layout units.
double treemap_title_height(const QFont& label_font);

// Paints `cells` (laid out from `totals`) into `image`, whose size is the
// layout's times `look.ratio`; the image gets that device pixel ratio.
void paint_treemap(QImage& image, const std::vector<TreemapCell>& cells, const FolderTotals& totals,
                   const Palette& colors, const TreemapLook& look);

}  // namespace vantorel
