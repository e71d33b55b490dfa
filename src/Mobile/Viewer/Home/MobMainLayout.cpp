/*
 * Builds the visible parts of the home screen and puts them in place again after a change of size
 * or orientation. _mettiSchermata creates the parts once, and _posizionaSchermata gives them their
 * places, both then and on each relayout. Each pass takes a fresh HomeLayout from the current
 * stage size, so no place is carried over from the last one. _relayout then passes the change on
 * to the dialogs and to the screens opened from here.
 */
#include "Mobile/Viewer/Home/MobMain.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/Store/StoreManager.h"
#include "Mobile/Viewer/GameOption/FormGameOptions.h"
#include "Mobile/Viewer/Home/PlayerBar.h"
#include "Mobile/Viewer/Home/mainsitoMob.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr Millis kRelayoutDelay{500};

constexpr Color kTitleBorder = 0x0A3D1E;
constexpr double kTitleAlpha = 0.5;
constexpr double kTitleBorderWidth = 2;
constexpr double kLowButton = 150;
constexpr double kBackdropAlpha = 0.2;
constexpr double kBackdropCorner = 28;

} // namespace

// The stage size is read when the delay is over, not when this is called, so the layout uses the
// size that the stage has settled on by then.
void MobMain::OrientationChange() {
    after(kRelayoutDelay, [this] { _relayout(); });
}

HomeLayout MobMain::_layout() const {
    return {mobSettings().stageW, mobSettings().stageH, _pictureSides};
}

void MobMain::_mettiSchermata() {
    _background = _primoLev->addChild(Img_Man::get_splash_bg(false));
    _titleBar = _primoLev->add<Sprite>();
    _backdrop = _primoLev->add<Sprite>();

    _playerBar = _secondoLev->add<PlayerBar>(_pictureSides);
    _playerBar->pictureTapped.connect(*this, [this] { _showNewLogin(); });
    _playerBar->pictureFailed.connect(*this, [this] { _onIoError(); });
    if (!mobSettings().isGhostUser)
        _playerBar->loadPicture(Utils::getFbPic());

    using Texts = MobLocalization;
    // The order matters: a button's index in this list is the index that HomeLayout::button gets,
    // so the first entry lies at the top.
    _buttons = {
        _mettiBottone(Texts::L_GIOCA_1v1, Img_Man::get1v1(false), 2.0 / 3, [this] { _showFormOpzioniGame(1); }),
        _mettiBottone(Texts::L_GIOCA_2v2, Img_Man::get2v2(false), 2.0 / 3, [this] { _showFormOpzioniGame(2); }),
        _mettiBottone(Texts::L_CAMPIONATO, Img_Man::get_podium(false), 2.0 / 3, [this] { _onCampionatoClick(); }),
        _mettiBottone(localization::L_Classifica, Img_Man::get_classifica(false), 0.5,
                      [this] { _onClassificaClick(); }),
    };
    // The parent of the create-game forms. It stays hidden, and _rebuildFormCreateGame needs it
    // before the controls are first turned on.
    _sprCreateGame = _secondoLev->add<Sprite>();
    _sprCreateGame->setVisible(false);
    _posizionaSchermata();
}

MobMain::HomeButton MobMain::_mettiBottone(const std::string& label, const Ptr<Bitmap>& picture, double pictureShare,
                                           Callback onTap) {
    const HomeLayout layout = _layout();
    // A thinner frame leaves a low button room for its picture.
    const int inset = layout._h_button < kLowButton ? 3 : 10;
    auto button =
        _secondoLev->add<ButtonOption>(layout._w_button, layout._h_button, label, Utils::getFontSizeMedium(), inset);
    // A share of 2 / 3 gives a button 120 high a picture 80 high.
    button->setImg(Img_Man::fit(picture, layout._h_button * pictureShare));
    // The state is tested at the moment of the tap, so a button that abilitaControlli has turned
    // off does nothing even if a tap reaches it.
    button->onTap(*this, [&tapped = *button, onTap = std::move(onTap)] {
        if (tapped.enabled())
            onTap();
    });
    return {button, picture, pictureShare};
}

void MobMain::_posizionaSchermata() {
    const HomeLayout layout = _layout();
    const bool landscape = mobSettings().isLandscape();
    _background->setRotation(landscape ? 90 : 0);
    // The quarter turn swings the picture to the left of its corner, so it is moved right by its
    // width to cover the stage again.
    _background->setX(landscape ? _background->width() : 0);
    PubSettings::getBoxGrapchis(*_titleBar, layout.stageW, layout._h_titolo, 0, 0, palette::kGreenTop,
                                palette::kGreenBottom, kTitleAlpha, kTitleAlpha, 0, kTitleBorder, kTitleBorderWidth);
    _playerBar->riposiziona(layout);

    // The picture is always fitted from the one kept in HomeButton, not from the last fitted copy,
    // so repeated rotations do not wear it down.
    for (int index = 0; const auto& [button, picture, pictureShare] : _buttons) {
        const Rect place = layout.button(index++);
        // Read before the resize and put back after it, so that a relayout behind an open screen
        // does not wake the buttons.
        const bool enabled = button->enabled();
        // A rotation changes the buttons' height by half or more, which the picture has to follow.
        if (toInt(place.height) != button->getheight())
            button->setImg(Img_Man::fit(picture, place.height * pictureShare));
        button->resize(place.width, place.height);
        button->setEnabled(enabled);
        button->moveTo(place.x, place.y);
    }
    _backdrop->clearDrawing();
    _backdrop->drawBox(layout.backdrop(), {.fill = Fill{kWhite, kBackdropAlpha}}, kBackdropCorner);
}

void MobMain::_relayout() {
    _posizionaSchermata();
    // The test for null is needed because some of these dialogs are built only when first used.
    for (const auto& dialog : {_errorLev, lbNewLogin, _lgboxGlove, _sprGdpr, _lightBoxError}) {
        if (dialog)
            dialog->riposiziona();
    }
    _showGdpr();

    mymainsitoMob->onStage_OrientationChange();
    if (_formGameOption)
        _formGameOption->OrientationChange();
    // Set at the end of the constructor, after the first OrientationChange; the delay there lets
    // this line find it.
    storeMan->orientation_change();
    _relayoutCampionato();
}

} // namespace briscola
