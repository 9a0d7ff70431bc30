#include "space/view/treemap_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "catalogue/core/size_text.h"
#include "platform/qt/native_qstring.h"
#include "space/core/space_texts.h"
#include "space/view/type_colours.h"

namespace vantorel {
namespace {

// The cushions: a ridge per level of nesting, `kHeight` high at the top
// and `kFalloff` times lower a level down; light from the upper left and
// above. `kAmbient` keeps the edges of a tile from going black on the dark
// palette, `kDirect` brings its middle to the type's colour.
constexpr float kHeight = 0.5f;
constexpr float kFalloff = 0.75f;
constexpr float kLightX = 0.09759f, kLightY = 0.19518f, kLightZ = 0.9759f;
constexpr float kAmbient = 0.32f;
constexpr float kDirect = 0.72f;
// A dimmed tile keeps this much of its colour; the rest is the background.
constexpr float kDimmed = 0.22f;

// The surface over a cell: z = s2x·x² + s1x·x + s2y·y² + s1y·y, in device
// pixels.
struct Surface {
    float s1x = 0, s2x = 0, s1y = 0, s2y = 0;
};

void add_ridge(float from, float to, float height, float& s1, float& s2) {
    if (to - from < 1e-3f) {
        return;
    }
    s1 += 4 * height * (to + from) / (to - from);
    s2 -= 4 * height / (to - from);
}

struct Rgb {
    float r, g, b;
};

Rgb rgb_of(const QColor& colour) {
    return {static_cast<float>(colour.red()), static_cast<float>(colour.green()),
            static_cast<float>(colour.blue())};
}

Rgb mix(const Rgb& colour, const Rgb& background, float keep) {
    return {colour.r * keep + background.r * (1 - keep),
            colour.g * keep + background.g * (1 - keep),
            colour.b * keep + background.b * (1 - keep)};
}

// Shades the pixels of `area` (within the image) on `surface`.
void paint_cushion(QImage& image, const QRect& area, const Surface& surface, const Rgb& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float ny = -(2 * surface.s2y * py + surface.s1y);
        const float lit_y = ny * kLightY + kLightZ;
        const float ny2 = ny * ny + 1;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float nx = -(2 * surface.s2x * px + surface.s1x);
            const float cosine = (nx * kLightX + lit_y) / std::sqrt(nx * nx + ny2);
            const float light = std::min(1.0f, kAmbient + kDirect * std::max(0.0f, cosine));
            line[x] = qRgb(static_cast<int>(colour.r * light), static_cast<int>(colour.g * light),
                           static_cast<int>(colour.b * light));
        }
    }
}

bool is_light(const QColor& colour) {
    return colour.lightnessF() > 0.55;
}

class Painter {
public:
    Painter(QImage& image, const std::vector<TreemapCell>& cells, const FolderTotals& totals,
            const Palette& colors, const TreemapLook& look)
        : image_(image), cells_(cells), totals_(totals), colors_(colors), look_(look) {
        const Rgb background = rgb_of(colors.color(Colour::bg_light));
        for (std::size_t type = 0; type < kTypeCount; ++type) {
            const Rgb colour = rgb_of(type_colour(static_cast<FileType>(type)));
            const bool dim = look.highlight && static_cast<std::size_t>(*look.highlight) != type;
            fills_[type] = dim ? mix(colour, background, kDimmed) : colour;
        }
    }

    void paint() {
        image_.fill(colors_.color(Colour::bg_light));
        std::vector<bool> has_items(cells_.size(), false);
        for (const TreemapCell& cell : cells_) {
            if (cell.parent != TreemapCell::kNoCell) {
                has_items[cell.parent] = true;
            }
        }
        std::vector<Surface> surfaces(cells_.size());
        std::vector<std::uint8_t> depths(cells_.size(), 0);
        const QColor frame = folder_frame_colour(colors_);
        const QRect bounds = image_.rect();
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const TreemapCell& cell = cells_[i];
            const QRect area = device_rect(cell.rect, look_.ratio) & bounds;
            Surface& surface = surfaces[i];
            if (cell.parent != TreemapCell::kNoCell) {
                surface = surfaces[cell.parent];
                depths[i] = static_cast<std::uint8_t>(std::min(255, depths[cell.parent] + 1));
            }
            const float height = kHeight * std::pow(kFalloff, static_cast<float>(depths[i]));
            const float ratio = static_cast<float>(look_.ratio);
            add_ridge(static_cast<float>(cell.rect.x) * ratio,
                      static_cast<float>(cell.rect.right()) * ratio, height, surface.s1x,
                      surface.s2x);
            add_ridge(static_cast<float>(cell.rect.y) * ratio,
                      static_cast<float>(cell.rect.bottom()) * ratio, height, surface.s1y,
                      surface.s2y);
            if (area.isEmpty()) {
                continue;
            }
            if (has_items[i]) {
                // Its items cover it but for the frame, the name band and
                // what is too small to show: those take the frame's colour.
                fill(area, cell.framed ? frame : dark(cell.type));
            } else {
                paint_cushion(image_, area, surface, fills_[static_cast<std::size_t>(cell.type)]);
            }
        }
        image_.setDevicePixelRatio(look_.ratio);
        paint_labels(has_items);
    }

private:
    QColor dark(FileType type) const {
        const Rgb& c = fills_[static_cast<std::size_t>(type)];
        return QColor::fromRgbF(c.r / 255 * kAmbient, c.g / 255 * kAmbient, c.b / 255 * kAmbient);
    }

    void fill(const QRect& area, const QColor& colour) {
        const QRgb value = colour.rgb();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(line + area.left(), line + area.right() + 1, value);
        }
    }

    // Names on the tiles that can hold one, sizes on those that can hold
    // two lines, and each titled folder's name in its band.
    void paint_labels(const std::vector<bool>& has_items) {
        QPainter painter(&image_);
        painter.setFont(look_.label_font);
        const QFontMetrics metrics(look_.label_font);
        const int line = metrics.height();
        const int least_width = metrics.averageCharWidth() * 5;
        const QColor light_text = colors_.color(Colour::text);
        const QColor dark_text = colors_.color(Colour::bg);
        for (const TreemapCell& cell : cells_) {
            const QRectF rect(cell.rect.x, cell.rect.y, cell.rect.width, cell.rect.height);
            if (has_items[&cell - cells_.data()]) {
                if (cell.titled) {
                    painter.setPen(light_text);
                    draw_line(painter, metrics, rect.adjusted(4, 1, -4, 0), line,
                              name_of(cell) + QStringLiteral("  ") + size_of(cell));
                }
                continue;
            }
            if (rect.width() < least_width || rect.height() < line + 2) {
                continue;
            }
            const bool dim = look_.highlight && cell.type != *look_.highlight;
            const QColor tile = type_colour(cell.type);
            painter.setPen(!dim && is_light(tile) ? dark_text : light_text);
            const QRectF inner = rect.adjusted(3, 1, -3, -1);
            draw_line(painter, metrics, inner, line, name_of(cell, metrics, inner.width()));
            if (inner.height() >= 2 * line) {
                draw_line(painter, metrics, inner.adjusted(0, line, 0, 0), line, size_of(cell));
            }
        }
    }

    static void draw_line(QPainter& painter, const QFontMetrics& metrics, const QRectF& area,
                          int line, const QString& text) {
        const int width = static_cast<int>(area.width());
        painter.drawText(QRectF(area.x(), area.y(), area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideMiddle, width));
    }

    QString name_of(const TreemapCell& cell) const {
        const FileTable& table = totals_.table();
        switch (cell.kind) {
            case TreemapCell::Kind::file:
                return display_qstring(table.name(cell.item));
            case TreemapCell::Kind::folder:
                return display_qstring(table.folder_name(cell.item));
            case TreemapCell::Kind::left_out:
                break;
        }
        return qstring(texts::other_items_of_type(cell.count, type_name(cell.type)));
    }

    // On a narrow tile of small items the count matters more than the type,
    // which the tile's colour shows: the type goes first, and what is still
    // too long is cut at its end, never inside the number.
    QString name_of(const TreemapCell& cell, const QFontMetrics& metrics, double width) const {
        const QString name = name_of(cell);
        const int room = static_cast<int>(width);
        if (cell.kind != TreemapCell::Kind::left_out ||
            metrics.elidedText(name, Qt::ElideMiddle, room) == name) {
            return name;
        }
        return metrics.elidedText(qstring(texts::other_items(cell.count)), Qt::ElideRight, room);
    }

    static QString size_of(const TreemapCell& cell) { return qstring(format_size(cell.bytes)); }

    QImage& image_;
    const std::vector<TreemapCell>& cells_;
    const FolderTotals& totals_;
    const Palette& colors_;
    const TreemapLook& look_;
    std::array<Rgb, kTypeCount> fills_;
};

}  // namespace

// Edges are rounded, not sizes, so neighbours meet without a gap or an
// overlap.
QRect device_rect(const Rect& r, double ratio) {
    const auto x0 = static_cast<int>(std::lround(r.x * ratio));
    const auto y0 = static_cast<int>(std::lround(r.y * ratio));
    const auto x1 = static_cast<int>(std::lround(r.right() * ratio));
    const auto y1 = static_cast<int>(std::lround(r.bottom() * ratio));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

double treemap_title_height(const QFont& label_font) {
    return QFontMetrics(label_font).height() + 2;
}

void paint_treemap(QImage& image, const std::vector<TreemapCell>& cells, const FolderTotals& totals,
                   const Palette& colors, const TreemapLook& look) {
    Painter(image, cells, totals, colors, look).paint();
}

}  // namespace vantorel
