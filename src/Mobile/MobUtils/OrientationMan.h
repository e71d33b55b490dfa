#pragma once

#include "Platform/Object.h"

namespace briscola {

/// Relays every resize of the stage, unfiltered and at once, to one function. The relay lasts for the run, whatever
/// becomes of the object that started it.
class OrientationMan {
public:
    using ResizeCallback = std::function<void(int width, int height)>;

    /// Calls `firstLayout` before it returns.
    explicit OrientationMan(const Callback& firstLayout);

    /// Replaces the function registered before. It is kept, so pass it through `guarded`.
    static void registerOrientationChange(ResizeCallback callback);
    /// The orientation is never locked: every screen lays itself out for any shape.
    static void setLandascapeAllowed(bool /*allowed*/) {}
};

} // namespace briscola
