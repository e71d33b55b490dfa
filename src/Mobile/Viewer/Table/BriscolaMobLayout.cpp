/*
 * Builds the table's display objects and lays them out again when the device turns. The layers
 * divide the work: _primoLev holds the background, _secondoLev the buttons, the card count and the
 * forfeit box, _terzoLev the badges and the boxes. _calcolaDimensioniCarta renews _geometry and
 * the shared card sizes, and the placing methods read their positions from there, so it has to run
 * before them. The stock count and the box with the partner's cards are kept up to date here too,
 * from the state in sgioco.
 */
#include "Locale/localization.h"
#include "Media/Img_Man.h"
#include "Media/soundman.h"
#include "Mobile/Chat/Chat.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Millis kRelayoutDelay{500};
constexpr Millis kPartnerHandShown{7000};
constexpr double kCardCountSide = 200;
constexpr double kCardCountLeft = 3;

} // namespace

// The layout follows half a second after the turn, and a destroyed table does not start the wait.
void BriscolaMob::onStage_OrientationChange() {
    if (!_destroyed())
        after(kRelayoutDelay, [this] { onOrientationDelayed(); });
}

// The sizes come first, because the steps after them read _geometry and the card size in the
// settings. Overlays that are not up are skipped or left as they are.
void BriscolaMob::onOrientationDelayed() {
    _calcolaDimensioniCarta();
    _mettiSfondo();
    _mettiAttendiUser();
    // After _mettiAttendiUser, which adds a new waiting box on top of _terzoLev: a visible notice
    // is lifted over that box here, and in the other order the box would cover it.
    _posizionaUtenteCambiato();
    _riposizionaGiocatoriSprite();
    _posizionaTornaAGiocare();
    _posizionaBottoni();
    _posizonaUltimaPresa();
    // Built anew: as wide as it was in landscape, it would have its close mark off the screen.
    if (_carteCompagno && _carteCompagno->visible())
        _mettiCarteCompagno();
    // The box is laid out before it is placed, since its place is worked out from its own width
    // and height.
    if (sprvitttav) {
        sprvitttav->riposiziona();
        _posizionaVittoriaTavolino();
    }
    for (const auto& dialog : {sprConf, _sprInattivita}) {
        if (dialog)
            dialog->riposiziona();
    }
    if (sprterminata)
        _mostraSprPartitaTerminata(_vittTavRiposiziona);
    if (_chat)
        _chat->orientationChange();
    _cards->riposiziona();
}

void BriscolaMob::_calcolaDimensioniCarta() {
    MobSettings& settings = mobSettings();
    // The braces are evaluated before the assignment, so badgeSide() still comes from the old
    // geometry and is handed on to the new one.
    _geometry = {settings.stageW, settings.stageH, AdMan::getBannerSize().height, _seats, _geometry.badgeSide()};
    settings.realCartaW = _geometry.cardWidth();
    settings.realCartaH = _geometry.cardHeight();
    settings.w_sprGiocatore = settings.h_sprGiocatore = toInt(_geometry.cardWidth());
}

// The old background is taken out first, or each turn of the device would leave one more
// underneath.
void BriscolaMob::_mettiSfondo() {
    _primoLev->removeChildren();
    _primoLev->addChild(Img_Man::get_table_bg(true))->moveTo(0, 0);
}

// The badges are pushed in the order of their relative seat, own seat first, and the other methods
// index _badges by that number. Only the own badge gets the timer sound. A second call would
// append further badges behind the first ones, so this is for building the table once.
void BriscolaMob::_mettiGiocatori() {
    _badges.push_back(
        _terzoLev->add<giocatoreSprMob>(true, serveraddress, guarded([this] { _sounds->playtimer(); }), _isCampionato));
    for (int seat = 1; seat < _seats; ++seat)
        _badges.push_back(_terzoLev->add<giocatoreSprMob>(false, serveraddress, nullptr, _isCampionato));
    _riposizionaGiocatoriSprite();
}

void BriscolaMob::_riposizionaGiocatoriSprite() {
    for (int seat = 0; seat < _seats; ++seat) {
        _badges[seat]->moveTo(_geometry.badge(seat));
        _badges[seat]->orientationChange();
    }
}

// Does nothing unless the table is waiting, so the layout can call it on each turn. The box is
// built anew rather than moved.
void BriscolaMob::_mettiAttendiUser() {
    if (!_isAttendiUserOpen)
        return;
    // An open confirmation goes as well, which leaves the waiting box with its own quit button.
    discard(sprConf);
    discard(_attendiUser);
    _attendiUser = _terzoLev->add<FormWaitUsers>();
    _attendiUser->show(guarded([this] { onexitgame(); }));
}

void BriscolaMob::_chiudiAttendiUser() {
    // Without this, the next turn of the device would bring the box back.
    _isAttendiUserOpen = false;
    _enableExitButton(true);
    discard(_attendiUser);
}

void BriscolaMob::_mettiBottoni() {
    const double side = _geometry.badgeSide();
    const auto addButton = [&](Ptr<Bitmap> picture, Callback onTap) {
        auto button = _secondoLev->add<ButtonOption>(side, side, "", 0);
        button->setImg(std::move(picture));
        // Both buttons stay hidden until _deal shows them.
        button->setVisible(false);
        button->onTap(*this, std::move(onTap));
        return button;
    };
    _infoButton = addButton(Img_Man::fit(Img_Man::get_ultima_presa(false), side), [this] { _mostraultimapresa(); });
    // The tap uses _chat without a check: _deal shows this button only in pairs, the one case in
    // which acquisisciinfogame makes the chat.
    _chatButton = addButton(Img_Man::get_send_chat(false), [this] { _chat->showSendMsg(); });

    _numCarte = _secondoLev->add<Quorvali_TextField>(kCardCountSide, kCardCountSide, Utils::getFontSizeMedium(), kWhite,
                                                     Align::Left);
    // The text is set before _posizionaBottoni runs, because the place of the count depends on its
    // text height.
    _numCarte->setText(localization::L_Carte);
    _numCarte->setVisible(false);
    // The field is 200 by 200, far larger than its one line, and would otherwise take taps meant
    // for what lies under it.
    _numCarte->setMouseEnabled(false);
    _posizionaBottoni();
}

void BriscolaMob::_posizionaBottoni() {
    _chatButton->moveTo(_geometry.chatButton());
    _numCarte->moveTo(_pairs() && !primacartatirata ? 0 : kCardCountLeft,
                      _geometry.cardCountTop(_numCarte->textHeight()));
}

void BriscolaMob::_posizionaVittoriaTavolino() {
    sprvitttav->moveTo(_geometry.forfeitBox(sprvitttav->myw, sprvitttav->myh));
}

void BriscolaMob::setupcartesultavolo() {
    _cards->setupcartesultavolo(*sgioco);
    // When moveidx reaches stockSize(_seats) the count is 0 and the field hides. Later moves make
    // it negative, which hides it too.
    const int inStock = stockSize(_seats) - sgioco->moveidx;
    _numCarte->setText(std::to_string(inStock) + " " + localization::L_Carte);
    _numCarte->setVisible(inStock > 0);
}

// A turn of the device calls only _mettiCarteCompagno, so the seven seconds run on for the rebuilt
// box, and the timer discards whichever box is there at the end.
void BriscolaMob::_mostraCarteCompagno() {
    _mettiCarteCompagno();
    _partnerHandTimer.startOnce(kPartnerHandShown, [this] { discard(_carteCompagno); });
}

void BriscolaMob::_mettiCarteCompagno() {
    // In the old box's place among its siblings, so that it does not come to cover an open dialog.
    const auto& siblings = _terzoLev->children();
    // Read before the old box goes. With five children and the old box at index 2, four remain
    // after the discard and the new one goes in at 2. The first time there is no old box, find
    // returns the end, and the depth is the number of children, which puts the box on top.
    const auto depth = std::ranges::find(siblings, Ptr<DisplayObject>(_carteCompagno)) - siblings.begin();
    discard(_carteCompagno);
    _terzoLev->addChildAt(_carteCompagno = make<sprCarteCompagnoMob>(), depth);
    _carteCompagno->mostra(sgioco->mazzopartita->compagnocarte);
    _carteCompagno->moveTo(_geometry.partnerBox(_carteCompagno->getMyW()));
}

} // namespace briscola
