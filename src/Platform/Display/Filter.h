#pragma once

#include "Platform/Display/Geometry.h"

#include <compare>

class QImage;

namespace briscola {

/// A blurred silhouette behind an object: a glow, or at a distance a drop shadow.
struct Filter {
    Color color = kBlack;
    double alpha = 1;
    double blur = 4;
    /// Multiplies the blurred silhouette, which widens and hardens it.
    double strength = 1;
    double distance = 0;
    /// In degrees, clockwise from the right.
    double angle = 45;

    /// How far the silhouette spreads beyond the object, in whole pixels.
    int spread() const;
    Point offset() const;
    /// Turns a picture of the object, with a margin of `spread` around it, into the silhouette.
    QImage silhouetteOf(const QImage& object) const;

    // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the defaulted comparison for one with a literal 0.
    auto operator<=>(const Filter&) const = default;
};

} // namespace briscola
