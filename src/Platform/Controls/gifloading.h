#pragma once

#include "Platform/Clock.h"
#include "Platform/Display/DisplayObject.h"

namespace briscola {

/// The loading animation: a ring of dots, with its origin at the top left. Its owner shows, hides and places it. It
/// takes no taps, and repaints nothing while it is hidden, off the stage or behind another screen's background.
class gifloading : public DisplayObject {
public:
    static constexpr double kSide = 64;

    gifloading();

    /// How many steps it has turned.
    int frame() const { return _frame; }

private:
    Rect contentBounds() const final { return {0, 0, kSide, kSide}; }
    void paint(QPainter& painter) const override;
    void becameShown() override;
    void step();
    bool covered() const;

    Timer _timer;
    int _frame = 0;
};

} // namespace briscola
