/*
 * Plain value types for colours, points and rectangles, with y growing downwards.
 */
#pragma once

#include <cstdint>

namespace briscola {

/// 0xRRGGBB.
using Color = std::uint32_t;

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    // The left and top edges count, the right and bottom ones do not: with x 0 and width 10, 0 is
    // inside and 10 is outside.
    bool contains(Point point) const { return point.x >= x && point.x < right() && point.y >= y && point.y < bottom(); }
    // Shared edges count here, so a rectangle encloses itself.
    bool encloses(const Rect& other) const {
        return other.x >= x && other.right() <= right() && other.y >= y && other.bottom() <= bottom();
    }

    bool operator==(const Rect&) const = default;
};

} // namespace briscola
