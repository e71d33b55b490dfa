/*
 * Supplies the measures of a championship row and the steps that draw its box, texts, position and
 * points. A subclass calls _mettiBox first, as it clears the row, and then adds the other pieces
 * over it. Sizes are read from the stage at each call, so a row has to be drawn again after the
 * stage changes.
 */
#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

#include <array>

namespace briscola {

namespace {

constexpr Color kOwnRow = 0x33FF00;
constexpr Color kOtherRow = 0xCCFFCC;
constexpr Color kInk = 0x333333;
constexpr double kCupInset = 6;
constexpr double kPointsMargin = 15;
// Ordered by position: index 0 serves position 1.
constexpr std::array kCups{&Img_Man::get_coppagold, &Img_Man::get_coppasilver, &Img_Man::get_coppabronze};

} // namespace

double ListRow::getH() {
    return mobSettings().stageH / 7;
}

double ListRow::getW() {
    return mobSettings().stageW - 2 * kMargin;
}

void ListRow::_mettiBox(bool highlighted) {
    removeChildren();
    PubSettings::getBoxGrapchis(*this, getW(), getH(), 0, 0, kWhite, highlighted ? kOwnRow : kOtherRow, 1, 1, kCorner,
                                kBorder, 1);
}

Ptr<TextField> ListRow::_mettiTesto(const std::string& text, int fontSize, double left, double right, Align align) {
    auto field = add<Quorvali_TextField>(right - left, getH(), fontSize, kInk, align);
    field->setCenteredText(text, left, getH());
    return field;
}

void ListRow::_mettiPosizione(int position, double left, double right, double cupOffset) {
    _mettiTesto(std::to_string(position), Utils::getFontSizeBig(), left, right);
    // Outside 1 to 3 the number stands alone; the check also keeps the index below within the
    // array.
    if (position < 1 || position > std::ssize(kCups))
        return;
    const auto cup =
        addChild(Img_Man::fit((*kCups.at(static_cast<std::size_t>(position - 1)))(false), getH() - kCupInset));
    cup->moveTo(left + cupOffset, (getH() - cup->height()) / 2);
}

double ListRow::_mettiPunti(int points) {
    // The text is aligned right, so its start is the right edge less its width: in a row 300 wide,
    // a number 40 wide begins at 285 - 40 = 245.
    const double right = getW() - kPointsMargin;
    return right -
           _mettiTesto(std::to_string(points), Utils::getFontSizeBig(), kPadding, right, Align::Right)->textWidth();
}

} // namespace briscola
