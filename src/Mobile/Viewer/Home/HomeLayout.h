#pragma once

#include "Platform/Display/Geometry.h"

namespace briscola {

/// The sides of the player's picture in the two orientations, fixed when the home screen is built.
struct PictureSides {
    /// How much smaller than the title bar the picture is.
    static constexpr int _paddingFotoTitolo = 20;

    int portrait = 0;
    int landscape = 0;

    static PictureSides forStage(double width, double height);
};

/// Where the parts of the home screen lie on a stage of one size.
struct HomeLayout {
    static constexpr int _numButton = 4;

    HomeLayout(double stageWidth, double stageHeight, PictureSides sides);

    /// From the top, 0 to 3.
    Rect button(int index) const;
    Rect backdrop() const;

    double stageW;
    double _h_titolo;
    int pictureSide;
    double pictureTop;
    int _y_iniziale;
    double _w_button;
    double _h_button;
};

} // namespace briscola
