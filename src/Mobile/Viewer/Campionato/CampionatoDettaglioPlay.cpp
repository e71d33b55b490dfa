/*
 * Gets the player into a championship game: a tap asks the server for a seat, and the reply either
 * opens a table or puts up a notice. _giocaSubito sets _alredyClicked and starts the wait timer,
 * _onRisposta undoes both before it looks at the reply, and _apriPartita checks the seat and hands
 * it on to _formCampFhater. A seat that can no longer be used goes back through giveBack.
 */
#include "Mobile/Viewer/Campionato/CampionatoDettaglio.h"

#include "Events/Tabevents.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"
#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

namespace {

/// A quicker reply shows no wait box.
constexpr Millis kPatience{2000};

// The statuses of a reply to a request for a game. One without a status opens a new table.
constexpr int kSeatFound = 1;
constexpr int kLimitReached = 98;
constexpr int kWindowClosed = 99;

void giveBack(const Tabevents& seat, const Campionato& campionato) {
    ServerRequest::procedure("lasciagamecamp")
        .with("GAMEID", seat.gameid)
        .with("GAMETYPE", seat.gametype)
        .with("PPOS", seat.gamepos)
        .with("PLAYER", pubSettings().pid)
        .with("CAMPID", campionato.idCamp)
        .sendAndForget();
}

} // namespace

void CampionatoDettaglio::_giocaSubito() {
    // A second tap before the reply would ask for a second seat.
    if (_alredyClicked || _campionato->isTerminato)
        return;
    _alredyClicked = true;
    traceAction("GiocaSubitoCamp");
    // The wait box uses the same _dialog as the later notices, so _onRisposta can take it down
    // with one discard.
    _timerAttesa.startOnce(kPatience,
                           [this] { showNotice(_dialog, upperLayer(), "Attendi il caricamento della partita..."); });

    const PubSettings& player = pubSettings();
    ServerRequest::procedure("entra1v1campionato")
        .with("PLAYERID", player.pid)
        .with("CAMPID", _campionato->idCamp)
        .with("DAYS", _campionato->days)
        .with("STARTHOUR1", _campionato->starthour1)
        .with("STARTHOUR2", _campionato->starthour2)
        .with("MAXNUMGAMES", _campionato->numgamesmax)
        .with("MAXNUMGAMESPLAYER", _campionato->numgamesmaxplayer)
        .with("ppic", player.userIdPic)
        .with("pname", player.userIdName)
        .with("purl", player.userIdUrl)
        .with("gname", player.sessionid)
        .with("mieipunti", player.mieiPunti)
        .with("pointscamp", _standing.points)
        .with("listnoplayer", "")
        .send(*this, [this](const Reply& reply) { _onRisposta(reply); });
}

void CampionatoDettaglio::_onRisposta(const Reply& reply) {
    // Stopped first, since a timer still running could put the wait box up over the result.
    _timerAttesa.stop();
    discard(_dialog);
    _alredyClicked = false;
    _btnGiocaSubito->setAlpha(1);

    const Value& status = reply[0];
    // Tested before the status, because a missing status counts as a new table and a broken reply
    // must not pass for one.
    if (!reply.readable()) {
        _mettiErroreDiRete();
    } else if (!status.present()) {
        _apriPartita(reply["GAMEID"], "1", reply["dbURL"], reply["slot"]);
    } else if (status.real() == kSeatFound) {
        _apriPartita(reply[1], reply[3], reply[4], reply["slot"]);
    } else if (status.real() == kWindowClosed) {
        traceAction("fuori_orario");
        // q picks the sentence and h is the hour in it: 2 and 15 tell the player to come back
        // tomorrow at 15.
        showNotice(_dialog, upperLayer(), CampionatoTexts::closedWindow(reply["q"].integer(), reply["h"].integer()),
                   localization::L_Chiudi);
    } else if (status.real() == kLimitReached) {
        traceAction("limite_partite");
        showNotice(_dialog, upperLayer(), MobLocalization::L_INFO_LIMITE_GAMES, localization::L_Chiudi);
    }
}

void CampionatoDettaglio::_apriPartita(const Value& gameId, const Value& seat, const Value& dbUrl, const Value& slot) {
    Tabevents game(Tabevents::START_GAME, toText(pubSettings().sessionid), 2, 1, gameId.text(), seat.text());
    game.intorneo = 1;
    game.dbUrl = dbUrl.text();
    // Comes before the test for a running game, so that giveBack only gets a seat that passed.
    if (!game.describesSeat()) {
        _mettiErroreDiRete();
        return;
    }
    // The player has backed out and sat down at a quick match meanwhile, and there is never a second table.
    if (mobSettings().gameRunning) {
        giveBack(game, *_campionato);
        return;
    }
    // The count came from outside, so it may be at the limit of its type.
    _standing.numgames = toInt(_standing.numgames + 1.0);
    // The controls stay off while the table is open; FormCampionato turns them on again after the
    // game.
    abilitacontrolli(false);
    traceAction("JoinGameSlot" + slot.text());
    _formCampFhater.gameCampionatoCreated(game);
}

void CampionatoDettaglio::_mettiErroreDiRete() {
    showNotice(_dialog, upperLayer(), MobLocalization::L_NETWORK_MISSING, "Ok");
}

} // namespace briscola
