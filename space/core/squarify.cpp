#include "space/core/squarify.h"

#include <algorithm>
#include <numeric>

namespace vantorel {
namespace {

// The worst aspect ratio in a row of total area `sum` whose smallest and
// largest areas are `smallest` and `largest`, laid along a side `side`
// long (the paper's formula).
double worst_ratio(double sum, double smallest, double largest, double side) {
    const double side2 = side * side;
    const double sum2 = sum * sum;
    return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

// Places areas[first, last) in one row along the shorter side of `free`,
// and takes the row's strip off `free`. The row's last item and the last
// row end exactly at the edges, so rounding never leaves a gap or spills.
void place_row(std::span<const double> areas, std::size_t first, std::size_t last, double sum,
               bool last_row, Rect& free, std::vector<Rect>& out) {
    const bool across = free.width >= free.height;  // a column at the left
    const double side = across ? free.height : free.width;
    const double room = across ? free.width : free.height;
    const double thickness = last_row ? room : std::min(room, sum / side);
    double along = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double length = i + 1 == last ? side - along : areas[i] / thickness;
        out.push_back(across ? Rect{free.x, free.y + along, thickness, length}
                             : Rect{free.x + along, free.y, length, thickness});
        along += length;
    }
    if (across) {
        free.x += thickness;
        free.width -= thickness;
    } else {
        free.y += thickness;
        free.height -= thickness;
    }
}

}  // namespace

Rect Rect::inset(double margin) const {
    const double w = std::max(0.0, width - 2 * margin);
    const double h = std::max(0.0, height - 2 * margin);
    return {x + margin, y + margin, w, h};
}

void squarify(std::span<const double> sizes, Rect bounds, std::vector<Rect>& out) {
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    // Sizes of 0 come last; they and everything after them get no area.
    const auto sized =
        static_cast<std::size_t>(std::find(sizes.begin(), sizes.end(), 0.0) - sizes.begin());
    const std::size_t first_out = out.size();
    if (total > 0 && bounds.area() > 0) {
        const double scale = bounds.area() / total;
        std::vector<double> areas(sizes.begin(), sizes.begin() + sized);
        for (double& area : areas) {
            area *= scale;
        }
        Rect free = bounds;
        std::size_t first = 0;
        while (first < areas.size()) {
            const double side = std::min(free.width, free.height);
            double sum = areas[first];
            double worst = worst_ratio(sum, areas[first], areas[first], side);
            std::size_t last = first + 1;
            // Sorted largest first: the newest item is always the row's smallest.
            for (; last < areas.size(); ++last) {
                const double grown =
                    worst_ratio(sum + areas[last], areas[last], areas[first], side);
                if (grown > worst) {
                    break;
                }
                sum += areas[last];
                worst = grown;
            }
            place_row(areas, first, last, sum, last == areas.size(), free, out);
            first = last;
        }
    }
    while (out.size() - first_out < sizes.size()) {
        out.push_back({bounds.x, bounds.y, 0, 0});
    }
}

}  // namespace vantorel
