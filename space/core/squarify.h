#pragma once
// The squarified treemap layout of Bruls, Huijsen and van Wijk ("Squarified
// Treemaps", 2000): areas proportional to sizes, as close to squares as a
// row-by-row placement allows, so that small items stay visible and
// comparable.

#include <span>
#include <vector>

namespace vantorel {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double area() const { return width * height; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const {
        return px >= x && px < right() && py >= y && py < bottom();
    }
    // Smaller by `margin` on every side; empty when nothing is left.
    Rect inset(double margin) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Appends to `out` one rectangle per size, in order, tiling `bounds`: each
// takes its share of the area. `sizes` must be sorted largest first and
// hold no negative size. The items go in rows along the shorter side of the
// space still free; a row takes the next item as long as that does not make
// its worst aspect ratio worse. Items of size 0 (and all items, when the
// sizes sum to 0) get empty rectangles.
void squarify(std::span<const double> sizes, Rect bounds, std::vector<Rect>& out);

}  // namespace vantorel
