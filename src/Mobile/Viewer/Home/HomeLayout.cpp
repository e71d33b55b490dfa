/*
 * Turns a stage size into the places of the home screen's parts. The title bar takes a seventh of
 * the height, the picture is centred in it, and the buttons share what is left between the picture
 * and the banner.
 */
#include "Mobile/Viewer/Home/HomeLayout.h"

#include "Mobile/MobUtils/Ads/AdMan.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr double kTitleBarsPerStage = 7;
constexpr double kGapBelowPicture = 30;
constexpr double kButtonShrink = 10;
constexpr double kButtonGap = 8;
constexpr double kBackdropMargin = 5;

} // namespace

// Gives the same two sides whichever way the device is held now: 400 by 700 and 700 by 400 both
// give 700 / 7 - 20 = 80 for portrait and 400 / 7 - 20, as an integer 37, for landscape.
PictureSides PictureSides::forStage(double width, double height) {
    const auto sideFor = [](double stageHeight) {
        return toInt(stageHeight / kTitleBarsPerStage - _paddingFotoTitolo);
    };
    return {sideFor(std::max(width, height)), sideFor(std::min(width, height))};
}

// Members are initialised in the order of their declaration, and later ones read earlier ones, so
// the header's order matters. Each of the 4 buttons gives up 10 while the 3 gaps take 8, which
// leaves 40 - 24 = 16 free above the banner.
HomeLayout::HomeLayout(double stageWidth, double stageHeight, PictureSides sides)
    : stageW(stageWidth), _h_titolo(stageHeight / kTitleBarsPerStage),
      pictureSide(stageWidth > stageHeight ? sides.landscape : sides.portrait),
      pictureTop((_h_titolo - pictureSide) / 2), _y_iniziale(toInt(pictureTop + pictureSide + kGapBelowPicture)),
      _w_button(stageWidth * 2 / 3),
      _h_button((stageHeight - _y_iniziale - AdMan::getBannerSize().height) / _numButton - kButtonShrink) {}

Rect HomeLayout::button(int index) const {
    return {(stageW - _w_button) / 2, _y_iniziale + index * (_h_button + kButtonGap), _w_button, _h_button};
}

Rect HomeLayout::backdrop() const {
    const Rect first = button(0);
    const double height = button(_numButton - 1).bottom() - first.y;
    return {first.x - kBackdropMargin, first.y - kBackdropMargin, first.width + 2 * kBackdropMargin,
            height + 2 * kBackdropMargin};
}

} // namespace briscola
