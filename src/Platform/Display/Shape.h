#pragma once

#include "Platform/Display/Geometry.h"

#include <optional>

class QPainter;

namespace briscola {

struct Fill {
    Color color = kBlack;
    double alpha = 1;
    /// With it, a gradient from `color` at the top to this at the bottom, mixed in linear RGB.
    std::optional<Color> bottomColor;
    /// Moves the gradient down.
    double gradientOffset = 0;
};

/// An outline or a line, centred on its path, with round caps and joints.
struct Stroke {
    double width = 1;
    Color color = kBlack;
    double alpha = 1;
};

struct Style {
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;
};

/// One figure of a sprite's drawing.
struct Shape {
    enum class Kind { Box, Ellipse, Line };

    Kind kind = Kind::Box;
    /// A line runs from the corner (x, y) to the opposite one.
    Rect rect;
    /// Of a box: the diameter of the rounding.
    double corner = 0;
    Style style;

    Rect bounds() const;
    bool contains(Point point) const;
    /// Whether nothing beneath shows through anywhere in `area`. In doubt, false.
    bool hides(const Rect& area) const;
    void paint(QPainter& painter) const;
};

} // namespace briscola
