/*
 * Sets up and tears down the table, and ties it to its controller, sgioco. The constructor builds
 * three display layers from back to front, fills them, then makes the controller and starts
 * polling. The controller reports back through events that _initGioco binds to the table's
 * handlers. A null sgioco also serves as the sign that the table has been destroyed, which the
 * public calls test first.
 */
#include "Mobile/Viewer/Table/BriscolaMob.h"

#include "Controller/gioco.h"
#include "Events/giocoevents.h"
#include "Media/soundman.h"
#include "Mobile/Chat/Chat.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/OrientationMan.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

// The layers stack in the order they are added. The initializers run in the header's declaration
// order, so _geometry and _secondoLev must stay declared before _cards, which uses both.
BriscolaMob::BriscolaMob(Sprite& parent, const Tabevents& descriptor, std::shared_ptr<Campionato> campionato)
    : _seat(toInt(toReal(descriptor.gamepos))), _seats(descriptor.numplayers), _gameType(descriptor.gametype),
      _gameId(toReal(descriptor.gameid)), _dbUrl(descriptor.dbUrl), _isCampionato(descriptor.intorneo != 0),
      _campionato(std::move(campionato)), pid(pubSettings().pid), serveraddress(pubSettings().serveraddress),
      timerper(pubSettings().timerper), tipomazzo(pubSettings().tipomazzo),
      _geometry(mobSettings().stageW, mobSettings().stageH, AdMan::getBannerSize().height, _seats),
      _primoLev(parent.add<Sprite>()), _secondoLev(parent.add<Sprite>()), _terzoLev(parent.add<Sprite>()),
      _cards(_secondoLev->add<TableCards>(_geometry)) {
    mobSettings().countInactivityTime = 0;
    mobSettings().gameRunning = true;
    OrientationMan::setLandascapeAllowed(true);
    pubSettings().gid = _gameId;
    pubSettings().gtype = _gameType;
    pubSettings().dburl = _dbUrl;

    _calcolaDimensioniCarta();
    _mettiTornaAGiocare();
    _mettiSfondo();
    _mettiGiocatori();
    _mettiAttendiUser();
    _mettiBottoni();
    // Moves _infoButton, so that button has to exist by now.
    _posizonaUltimaPresa();
    _mettiUtenteCambiato();

    // The controller must exist before _poll, which runs its first phase at once.
    _initGioco();
    _poll(&BriscolaMob::acquisisciinfogame);
    _keepAlive();
}

BriscolaMob::~BriscolaMob() {
    destroy();
}

void BriscolaMob::renderobject(bool show, const std::string& style) {
    if (_destroyed())
        return;
    // The style is kept twice: the controller in use needs it now, and _initGioco hands the
    // table's copy to the next one.
    tipomazzo = style.empty() ? "N" : style;
    sgioco->tipomazzo = tipomazzo;
    if (Sprite* container = _primoLev->parent())
        container->setVisible(show);
}

// The first call does the work and later ones return, so the destructor may follow an explicit
// call. _endPlay still uses the controller, hence sgioco is released last.
void BriscolaMob::destroy() {
    if (_destroyed())
        return;
    _endPlay();
    endCallbacks();
    if (_chat)
        _chat->dispose();
    _chat.reset();
    discard(_primoLev);
    discard(_secondoLev);
    discard(_terzoLev);
    _cards.reset();
    _sounds.reset();
    sgioco.reset();
}

// Replaces the controller. Listeners hang on the controller object, so a new one needs all of them
// bound again, along with the current matchidx.
void BriscolaMob::_initGioco() {
    sgioco = make<gioco>(pid, _seat, _gameId, _seats, tipomazzo, _gameType, _isCampionato, _dbUrl, _campionato);
    sgioco->matchidx = matchidx;

    const auto on = [this](std::string_view type, Callback handler) {
        sgioco->addEventListener(type, *this, std::move(handler));
    };
    on(giocoevents::KEEPALIVE_COMPLETE, [this] { _keepAliveComplete(); });
    on(giocoevents::VITT_TAV_COMPLETE, [this] { _vtCompleteEvent(); });
    on(giocoevents::RESYNC_USERS, [this] { _resyncUsersEvent(); });
    on(giocoevents::NET_IO_ERROR, [this] { _netIoError(); });
    on(giocoevents::LASCIA_PARTITA_CAMP_VIETATO,
       [this] { _askToAbandon(MobLocalization::L_PARTITA_COMPLETA_VUOI_USCIRE); });
    // These three events share one ending: uscitapulita stops play and tells the owner, who may
    // then destroy the table.
    for (const auto left :
         {giocoevents::LEAVE_TABLE, giocoevents::LASCIA_PARTITA_CAMP, Tabevents::EXIT_GAME_CAMPIONATO})
        on(left, [this] { uscitapulita(); });
}

// Stops the table's timers except _noticeTimer, which is left to run out by itself.
void BriscolaMob::_stopAllTimer() {
    for (Timer* timer : {&myTimer, &timeranimazionigiocataterminata, &timerKeepAlive, &timertiracarta,
                         &_partnerHandTimer, &_leaveTimer})
        timer->stop();
}

Tabevents BriscolaMob::_event(std::string_view type) const {
    return {type, "", 0, 0, toText(_gameId), "null"};
}

} // namespace briscola
