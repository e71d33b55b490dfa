/*
 * Draws the button in two layers: `_lower` holds the box and the picture, and `_badge` is drawn
 * about its own origin. Both layers last as long as the button, while their contents are replaced
 * for a new size or picture.
 */
#include "Mobile/Viewer/sprButtonMob.h"

#include "Media/Img_Man.h"
#include "Platform/Display/TextField.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Color kBoxTop = 0x007920;
constexpr Color kBoxBottom = 0xFFFEEF;
constexpr Color kBadgeRed = 0xFF0000;
constexpr double kBoxAlpha = 0.5;
constexpr double kCorner = 10;
constexpr int kPictureMargin = 10;

} // namespace

sprButtonMob::sprButtonMob(int width, int height) {
    setHandCursor(true);
    stopLampeggio();
    orientationChange(width, height);
}

void sprButtonMob::setImg(const Ptr<Bitmap>& picture) {
    auto fitted = Img_Man::fit(picture, _height - kPictureMargin);
    discard(_picture);
    _picture = _lower->addChild(std::move(fitted));
    _picture->moveTo((_width - _picture->width()) / 2, (_height - _picture->height()) / 2);
}

void sprButtonMob::orientationChange(int width, int height) {
    _width = width;
    _height = height;
    // The new box joins `_lower` after the picture that is already there; `setImg` then adds the
    // picture again, after the box.
    discard(_box);
    _box = _lower->addChild(PubSettings::createBox(width, height, 0, 0, kBoxTop, kBoxBottom, 1, 1, kCorner, kWhite, 2));
    _box->setAlpha(kBoxAlpha);
    drawBadge();
}

void sprButtonMob::drawBadge() {
    const double radius = _height / 4.0;
    // With a height of 60 the radius is 15 and the centre lies 5 from the right edge and 12.5
    // down, so the badge overhangs the corner.
    _badge->moveTo(_width - radius / 3, _height / 3.0 - radius / 2);
    _badge->clearDrawing();
    _badge->drawCircle({}, radius, {Fill{kWhite}});
    _badge->drawCircle({}, radius - 1, {Fill{kBadgeRed}});

    _badge->removeChildren();
    const auto text = _badge->add<TextField>(
        2 * radius, 2 * radius, TextFormat{kAppFont, Utils::getFontSizeMedium(), kWhite, Align::Center, true});
    text->setText("+1");
    // The height is measured, so the text has to be set first.
    text->moveTo(-radius, -text->textHeight() / 2);
}

} // namespace briscola
