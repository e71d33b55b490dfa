/*
 * Builds the info panel with its sound and exit buttons, and fills it with the last trick and the
 * scores. The panel is made anew at each opening, and _sounds, _soundOn, _soundOff and _exitb are
 * replaced with it, so they refer to the latest panel. Opening goes in three steps: rebuild,
 * mostra() with the data, then placing the buttons.
 */
#include "Controller/gioco.h"
#include "Locale/localization.h"
#include "Media/Img_Man.h"
#include "Media/soundman.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/Overlays/sprMostraInfoGameMob.h"

namespace briscola {

namespace {

// What each picture leaves free of its button's side.
constexpr double kSoundPictureMargin = 10;
// On a button 60 wide this leaves a picture of 35, against 50 for the sound pictures.
constexpr double kExitPictureMargin = 25;

Ptr<ButtonOption> pictureButton(const Img_Man::Picture& picture, double side, double margin) {
    auto button = make<ButtonOption>(side, side, "", 0);
    button->setImg(Img_Man::fit(picture(false), side - margin));
    return button;
}

// Takes the number of hands needed to win the game; values other than 1 and 2 get the L_3_su_5
// text.
std::string winText(int winScore) {
    if (winScore == 1)
        return localization::L_Partita + " " + localization::L_Veloce;
    return winScore == 2 ? localization::L_2_su_3 : localization::L_3_su_5;
}

} // namespace

void BriscolaMob::_posizonaUltimaPresa() {
    _infoButton->moveTo(_geometry.infoButton());
    discard(_infoPanel);
    _infoPanel = _terzoLev->add<sprMostraInfoGameMob>();
    _mettiSuoni();
    _mettiEsciButton();
}

void BriscolaMob::_mettiSuoni() {
    _sounds = std::make_unique<soundman>(serveraddress);
    const auto addButton = [this](const Img_Man::Picture& picture) {
        auto button = _infoPanel->addChild(pictureButton(picture, _geometry.badgeSide(), kSoundPictureMargin));
        // Both buttons carry the same handler and lie on the same spot. Visibility is read back
        // after the toggle, so exactly one of them shows and can take the next tap.
        button->onTap(*this, [this] {
            _sounds->ToggleSuono();
            _soundOn->setVisible(_sounds->abilitato());
            _soundOff->setVisible(!_sounds->abilitato());
        });
        return button;
    };
    _soundOn = addButton(Img_Man::get_suonoOn);
    _soundOff = addButton(Img_Man::get_suonoOff);
    _soundOff->setVisible(false);
}

void BriscolaMob::_mettiEsciButton() {
    _exitb = _infoPanel->addChild(pictureButton(Img_Man::get_exit, _geometry.badgeSide(), kExitPictureMargin));
    _enableExitButton(true);
}

// The tap handler is attached just while the button is enabled, so a disabled one cannot start a
// second request to leave.
void BriscolaMob::_enableExitButton(bool enable) {
    _exitb->setEnabled(enable);
    if (enable)
        _exitb->onTap(*this, [this] { onexitgame(); });
    else
        _exitb->offTap(*this);
}

void BriscolaMob::_mostraultimapresa() {
    _posizonaUltimaPresa();

    Cards lastTrick;
    // Makes new cards in the current deck style for the panel, instead of handing over the
    // controller's own. An empty ultimamano gives an empty list.
    for (const auto& card : sgioco->ultimamano)
        lastTrick.push_back(make<carta>(card->card(), tipomazzo, card->giocatore));
    _infoPanel->mostra(lastTrick, _seat, _seats, sgioco->getmiopunteggioreal(), sgioco->getavvpunteggioreal(),
                       winText(sgioco->punteggiovittoriapartita), punteggimatchesteammio, punteggimatchesteamavv);

    // Only now does the panel know where its box is.
    const double side = _geometry.badgeSide();
    // With the box at x 50 and 300 wide, a button of side 40 lands at 305 and ends at 345, 5
    // inside the box's right edge.
    const Point sound{_infoPanel->_box->x() + _infoPanel->getMyW() - side - 5,
                      _infoPanel->_box->y() + _infoPanel->_lblUltimaPresa->y() + 5};
    _soundOn->moveTo(sound);
    _soundOff->moveTo(sound);
    // The exit button goes below the sound buttons, with a gap of 10.
    _exitb->moveTo(sound.x, sound.y + side + 10);
}

} // namespace briscola
