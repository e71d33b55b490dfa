/*
 * Takes a quick match from the choice of options to the table. giocaSubito sends the request, and
 * the reply leads to one of three ends: a new game through the hidden create-game form, a seat in
 * a game that exists, or an error box. Back can bring the player home while an answer is still
 * due, so requests under way are tracked apart from what the screen shows. Both ways to a table go
 * through clearForTable, which closes whatever lies over the home screen.
 */
#include "Mobile/Viewer/Home/MobMain.h"

#include "Events/Tabevents.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/CreateGame/formCreateGameMob.h"
#include "Mobile/Viewer/GameOption/FormGameOptions.h"
#include "Mobile/Viewer/Home/BackAction.h"
#include "Mobile/Viewer/Home/mainsitoMob.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "common/Rules.h"

namespace briscola {

namespace {

/// The partial ranking lies over the championship's detail, and that over its home.
constexpr int kDeepestScreen = 3;

/// What the server makes of a request for a quick match.
enum class Entry { Create, Join, OverLimit, Unusable };

/// A seat at a game of 1 vs 1 when "5" is "1", and of 2 vs 2 whatever else it says.
Tabevents grantedSeat(const Reply& reply) {
    const int type = reply[5] == "1" ? 1 : 2;
    return {Tabevents::JOIN_GAME, reply[2].text(), seatsOf(type), type, reply[1].text(), reply[3].text()};
}

// Field 0 decides first: 2 is over the limit, and so is any other value but 0 when AUTHOK is "2".
// With 0 a game is to be created, provided field 5 is a game type. With 1 and another AUTHOK the
// player joins, provided the fields describe a seat.
Entry entryOf(const Reply& reply) {
    const double status = reply[0].real();
    if (status == 2 || (status != 0 && reply["AUTHOK"] == "2"))
        return Entry::OverLimit;
    if (status == 0)
        return isGameType(reply[5].integer()) ? Entry::Create : Entry::Unusable;
    return grantedSeat(reply).describesSeat() ? Entry::Join : Entry::Unusable;
}

} // namespace

void MobMain::giocaSubito(int tipopartita, E_VAR_WS punteggio, bool guantoGiocato) {
    _hideFormOpzioniGame();
    // Back has let the player ask again. The first answer has to do: a second request would cost another glove, and
    // make the server free the very seat that it is granting.
    if (_awaitsSeat())
        return;

    MobSettings& app = mobSettings();
    // Kept until the reply comes: the glove is charged then, and a game to be created needs the
    // score setting.
    app.guantoGiocato = guantoGiocato;
    _punteggioPartita = punteggio;
    // A guest over the daily limit is stopped before anything is sent or marked as pending. The
    // box's "ok" turns the controls on.
    if (app.isGhostUser && !UserAbbMan::checkGhostAbb()) {
        showErrorCreationGame(MobLocalization::L_NUM_ABB_GHOST_DAY_SUP);
        app.tab_selected = E_TAB::E_MAIN;
        return;
    }

    MobUtils::trackAction("JoinAndShowGame_" + std::to_string(tipopartita), "");
    abilitaControlli(false);
    _entraPending = true;
    const PubSettings& player = pubSettings();
    ServerRequest::phone(tipopartita == 1 ? "entra1v1" : "entra2v2")
        .with("PLAYERID", player.pid)
        .with("ppic", player.userIdPic)
        .with("pname", player.userIdName)
        .with("purl", player.userIdUrl)
        .with("gname", player.sessionid)
        .with("ws", punteggio.enum_)
        .send(*this, [this](const Reply& reply) { _onEntraReply(reply); });
}

// The offer comes last, so that its box opens over a home screen that is already back.
void MobMain::chiudiFormOpzioniGame(bool showVideo) {
    _hideFormOpzioniGame();
    _backHome();
    if (showVideo)
        _offerFreeGlove();
}

void MobMain::showErrorCreationGame(const std::string& msg) {
    discard(_lightBoxError);
    _lightBoxError = _secondoLev->add<LightBox>(true, false, nullptr, "ok", msg);
    _lightBoxError->confirmed.connect(*this, [this] {
        discard(_lightBoxError);
        abilitaControlli(true);
    });
    _lightBoxError->show();
}

// Does nothing while a game is running.
void MobMain::clearForTable() {
    const MobSettings& app = mobSettings();
    if (app.gameRunning)
        return;
    // app is a reference, so each turn sees the screen number that the last close has left. From
    // the partial ranking this closes the ranking, the detail and the championship's home in turn;
    // on the home screen there is no action and the remaining turns pass idly.
    for (int depth = 0; depth < kDeepestScreen; ++depth) {
        if (const BackAction close = backActionOn(app.tab_selected))
            close(*this);
    }
    // Has to follow the loop, because a close that leads home turns the controls on.
    abilitaControlli(false);
}

void MobMain::_chiediAbbandonoGame() {
    mymainsitoMob->_chiediAbbandonoGame();
}

void MobMain::tempoInattivitaSuperato() {
    mymainsitoMob->tempoInattivitaSuperato();
}

void MobMain::_showFormOpzioniGame(int tipopartita) {
    abilitaControlli(false);
    if (!_formGameOption)
        _formGameOption = _secondoLev->add<FormGameOptions>(*this);
    _formGameOption->show(tipopartita);
}

void MobMain::_hideFormOpzioniGame() {
    if (_formGameOption)
        _formGameOption->setVisible(false);
}

// frmCreateGame is never null here, since the constructor turns the controls on and so makes the
// first form.
bool MobMain::_awaitsSeat() const {
    return _entraPending || frmCreateGame->awaitsReply() || (_replacedForm && _replacedForm->awaitsReply());
}

void MobMain::_rebuildFormCreateGame() {
    if (frmCreateGame) {
        frmCreateGame->destroy();
        // A destroyed form may still have a game being created. Keeping it lets _awaitsSeat go on
        // refusing a second request until that reply is in.
        if (frmCreateGame->awaitsReply())
            _replacedForm = frmCreateGame;
    }
    frmCreateGame = make<formCreateGameMob>(*_sprCreateGame, *this);
    frmCreateGame->addEventListener<Tabevents>(Tabevents::START_GAME, *this, [this](const Tabevents& game) {
        clearForTable();
        mymainsitoMob->renderobject("Gioca", game, true);
    });
}

void MobMain::_onEntraReply(const Reply& reply) {
    // Cleared before any branch, so that after an error the player can ask again.
    _entraPending = false;
    // Any answer costs the glove, whatever it says; only a request that got none costs nothing.
    if (reply.readable() && mobSettings().guantoGiocato)
        _spendGlove();
    const Entry entry = entryOf(reply);
    if (entry == Entry::Unusable) {
        _showNetworkError();
        return;
    }

    if (entry == Entry::Create) {
        // This may be a newer form than the one that stood when the request was sent, which is why
        // the score setting is kept in this class and passed in.
        frmCreateGame->_onAddGameClick(false, reply[5].integer(), _punteggioPartita);
    } else if (entry == Entry::OverLimit) {
        showErrorCreationGame(localization::L_LIMITE_PARTITE);
        abilitaControlli(true);
    } else {
        // The player may have gone Back and opened another screen since asking, so that has to
        // close before the table appears.
        clearForTable();
        const Tabevents seat = grantedSeat(reply);
        // Serves both kinds of game; the number of players and the type come from the seat.
        mymainsitoMob->entra1v1(seat.gamename, seat.numplayers, seat.gametype, seat.gameid, seat.gamepos,
                                reply[4].text());
    }
}

void MobMain::_spendGlove() {
    --pubSettings().numgloves;
    ServerRequest::phone("sottraiGuanto").with("PLAYERID", pubSettings().pid).sendAndForget();
}

} // namespace briscola
