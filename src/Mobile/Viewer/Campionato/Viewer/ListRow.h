#pragma once

#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// A row of a championship list, and the pieces that rows are drawn from.
class ListRow : public Sprite {
public:
    /// Between the row and each side of the stage.
    static constexpr double kMargin = 15;
    /// Between the row's left edge and its first text.
    static constexpr double kPadding = 5;
    static constexpr double kCorner = 10;
    static constexpr Color kBorder = 0x999999;

    static double getH();
    static double getW();

    /// Draws the whole row for the current stage size.
    virtual void orientationChange() = 0;

    Rect localBounds() const final { return contentBounds(); }

protected:
    /// Replaces all that the row showed.
    void _mettiBox(bool highlighted);
    /// Centred vertically, between `left` and `right`.
    Ptr<TextField> _mettiTesto(const std::string& text, int fontSize, double left, double right,
                               Align align = Align::Left);
    /// With a cup, `cupOffset` further right, for the first three.
    void _mettiPosizione(int position, double left, double right, double cupOffset);
    /// Gives where the number begins.
    double _mettiPunti(int points);
};

} // namespace briscola
