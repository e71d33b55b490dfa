/*
 * Works out the places once in the constructor, from the stage size and the ad banner's height,
 * and option() then gives one cell of the three by three grid. The title bar comes first, then the
 * box, and the play button last, because it lies below the Glove row. Nothing is updated later, so
 * a new stage size needs a new object.
 */
#include "Mobile/Viewer/GameOption/OptionsLayout.h"

#include "Mobile/MobUtils/Ads/AdMan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace briscola {

namespace {

constexpr int kWidestOption = 303;
constexpr int kWidestBox = 3 * (kWidestOption + OptionsLayout::_padding);
constexpr int kNarrowMargin = 30;
constexpr int kTallestBox = 1200;
constexpr int kGap = 20;
/// On a low stage the banner's room would leave "Gioca Subito" no height at all.
constexpr double kLowestPlayButton = 64;

} // namespace

OptionsLayout::OptionsLayout(int stageWidth, int stageHeight) : h_titolo(stageHeight / 7) {
    const bool narrow = stageWidth < kWidestBox;
    const int boxWidth = narrow ? stageWidth - kNarrowMargin : kWidestBox;
    const int room = std::min(stageHeight - (h_titolo + kGap), kTallestBox);
    _w_btn_option = narrow ? stageWidth / 3 - kNarrowMargin : kWidestOption;
    // For a stage 768 high the bar is 109, the room 639 and a row (639 - 50) / 5 = 117. Two such
    // rows are also the limit for the play button's height.
    _h_btn_option = (room - 5 * _padding) / 5;

    box.x = std::trunc((stageWidth - boxWidth) / 2.0);
    box.y = std::max((stageHeight - room) / 2, h_titolo);
    box.width = boxWidth;
    box.height = 3 * _h_btn_option + 4 * _padding;

    const double aboveBanner = stageHeight - AdMan::getBannerSize().height - kGap - box.bottom();
    giocaSubito.width = std::trunc(stageWidth / 2.0);
    giocaSubito.height = std::min(2.0 * _h_btn_option, std::max(aboveBanner, kLowestPlayButton));
    giocaSubito.x = std::trunc(box.center().x - giocaSubito.width / 2);
    giocaSubito.y = option(Row::Glove, Column::Middle).bottom() + kGap;
}

Rect OptionsLayout::option(Row row, Column column) const {
    const double spare = box.width - _w_btn_option;
    // A box 939 wide with options 303 wide has 636 to spare, so the columns start at 10, 318 and
    // 626. The enumerators serve as indexes, so their order must match these arrays.
    const std::array<double, 3> lefts{_padding, std::trunc(spare / 2), spare - _padding};
    const std::array<int, 3> tops{_padding, _h_btn_option + 2 * _padding + 1, 2 * _h_btn_option + 3 * _padding + 1};
    return {box.x + lefts.at(static_cast<std::size_t>(column)), box.y + tops.at(static_cast<std::size_t>(row)),
            static_cast<double>(_w_btn_option), static_cast<double>(_h_btn_option)};
}

} // namespace briscola
