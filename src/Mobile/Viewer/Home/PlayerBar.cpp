/*
 * Shows the player's picture, points and glove button in the title bar. There is a portrait for
 * each orientation, each with a loader for the real picture and a placeholder for guests, and at
 * most one of these four is visible. A rotation therefore only switches visibility and moves
 * things. Taps and failed loads go out as signals for the owner to handle.
 */
#include "Mobile/Viewer/Home/PlayerBar.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr int kPointsFontSize = 22;
constexpr Rect kPointsBox{0, 0, 200, 40};
constexpr double kPictureToPoints = 20;
constexpr double kPointsToGlove = 30;
constexpr double kTapMargin = 3;

} // namespace

PlayerBar::PlayerBar(PictureSides sides)
    : _portraits{_mettiFoto(sides.portrait, false), _mettiFoto(sides.landscape, true)},
      _txtPunti(add<Quorvali_TextField>(kPointsBox.width, kPointsBox.height, kPointsFontSize, kWhite, Align::Left)),
      _btnGuanto(add<sprButtonMob>(sides.portrait, sides.portrait)) {
    // Reported for signed-in players too; the listener decides whether a tap means anything.
    _tapArea->onTap(*this, [this] { pictureTapped.notify(); });
    refreshPoints();
}

void PlayerBar::loadPicture(const std::string& url) {
    // Both sizes are loaded, also the hidden one, so that its picture is at hand after a rotation.
    for (const Portrait& portrait : _portraits)
        portrait.loader->load(url);
}

void PlayerBar::refreshPoints() {
    _txtPunti->setText(pubSettings().mieiPunti + " " + localization::L_Punti);
}

// A guest in landscape sees the landscape placeholder and no points; a signed-in player sees the
// loader of the same portrait, and the points.
void PlayerBar::refreshVisibility() {
    const bool guest = mobSettings().isGhostUser;
    for (const Portrait& portrait : _portraits) {
        const bool current = portrait.landscape == mobSettings().isLandscape();
        portrait.loader->setVisible(current && !guest);
        portrait.placeholder->setVisible(current && guest);
    }
    _txtPunti->setVisible(!guest);
    _tapArea->setHandCursor(guest);
}

void PlayerBar::riposiziona(const HomeLayout& layout) {
    const int side = layout.pictureSide;
    // The text is centred first, and the rest hangs on its edges. On a stage 400 wide, a text of
    // 100 starts at 150, a picture of 80 at 150 - 80 - 20 = 50, and the glove at 150 + 100 + 30 =
    // 280.
    _txtPunti->moveTo((layout.stageW - _txtPunti->textWidth()) / 2, (layout._h_titolo - _txtPunti->textHeight()) / 2);

    const int xgiocatore = toInt(_txtPunti->x() - side - kPictureToPoints);
    for (const Portrait& portrait : _portraits) {
        portrait.loader->moveTo(xgiocatore, layout.pictureTop);
        portrait.placeholder->moveTo(xgiocatore, (layout._h_titolo - portrait.placeholder->height()) / 2);
    }
    _tapArea->clearDrawing();
    // Invisible, but it gives the area a shape to tap, 3 wider than the picture on each side: 86
    // for a picture of 80.
    _tapArea->drawBox({0, 0, side + 2 * kTapMargin, side + 2 * kTapMargin}, {.fill = Fill{.alpha = 0}});
    _tapArea->moveTo(xgiocatore - kTapMargin, layout.pictureTop - kTapMargin);

    _btnGuanto->orientationChange(side, side);
    _btnGuanto->setImg(Img_Man::get_boxe_glove(false));
    _btnGuanto->moveTo(_txtPunti->x() + _txtPunti->textWidth() + kPointsToGlove, layout.pictureTop);
    refreshVisibility();
}

PlayerBar::Portrait PlayerBar::_mettiFoto(int side, bool landscape) {
    Portrait portrait{add<ImageLoader>(side, side),
                      add<Bitmap>(Img_Man::fit(Img_Man::get_fb_logo_72(true)->image(), side)), landscape};
    portrait.loader->failed.connect(*this, [this] { pictureFailed.notify(); });
    // Neither picture takes the mouse, so that taps on them are left to the tap area.
    portrait.loader->setMouseEnabled(false);
    portrait.placeholder->setMouseEnabled(false);
    return portrait;
}

} // namespace briscola
