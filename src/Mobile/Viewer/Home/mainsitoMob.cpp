/*
 * Opens and closes the quick-match table and the two ladders over the home screen. Requests come
 * in through renderobject, which gives a seat back, shows a ladder or opens a table; entra1v1
 * packs its arguments into a descriptor and takes the same path. A ladder is built once and from
 * then on shown and hidden, while a table and its layer last for one game. What these screens
 * report is handled here first and then sent on from this object. Whether primaPartita is set
 * decides if a new seat can be taken.
 */
#include "Mobile/Viewer/Home/mainsitoMob.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Ladder/formGetLadderFriendsMob.h"
#include "Mobile/Viewer/Ladder/formGetLadderMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"

namespace briscola {

mainsitoMob::mainsitoMob(Sprite& stage)
    : parentstage(stage), sprLadder(stage.add<Sprite>()), sprLadderAll(stage.add<Sprite>()) {}

void mainsitoMob::renderobject(const std::string& id, const std::optional<Tabevents>& descriptor, bool render) {
    // The refusal comes before the id is stored, so that the exit of the live table doesn't report
    // the id of a refused seat. The gameRunning flag blocks a new table even while primaPartita is
    // empty.
    if (descriptor && (primaPartita || mobSettings().gameRunning)) {
        _giveBack(*descriptor);
        return;
    }
    originalGameId = id;
    // A live table gets this far only without a descriptor, as when a ladder is opened during a
    // game. It is hidden, not closed.
    if (render && primaPartita)
        primaPartita->renderobject(false, pubSettings().tipomazzo);

    if (id == localization::L_Classifica)
        _showFriendsLadder();
    else if (id == Tabevents::LADDER_ALL_MOB)
        _showGeneralLadder();
    else if (id != "About" && descriptor)
        _openTable(*descriptor, render);
}

// There is always a descriptor here, so joining during a running game ends in _giveBack like any
// other seat.
void mainsitoMob::entra1v1(const std::string& gameName, int numPlayers, int gameType, const std::string& gameId,
                           const std::string& seat, const std::string& dbUrl) {
    Tabevents descriptor(Tabevents::JOIN_GAME, gameName, numPlayers, gameType, gameId, seat);
    descriptor.dbUrl = dbUrl;
    renderobject(gameId, descriptor, true);
}

void mainsitoMob::exitLadderMob() {
    _exitLadder(*sprLadder);
}

void mainsitoMob::exitLadderMobAll() {
    _exitLadder(*sprLadderAll);
}

void mainsitoMob::onStage_OrientationChange() {
    if (primaPartita)
        primaPartita->onStage_OrientationChange();
    if (myformLadderFriends)
        myformLadderFriends->onStage_OrientationChange();
    if (myformLadder)
        myformLadder->onStage_OrientationChange();
}

void mainsitoMob::tempoInattivitaSuperato() {
    if (primaPartita)
        primaPartita->tempoInattivitaSuperato();
}

void mainsitoMob::_chiediAbbandonoGame() {
    if (primaPartita)
        primaPartita->onexitgame();
}

void mainsitoMob::_showFriendsLadder() {
    if (!myformLadderFriends) {
        myformLadderFriends = make<formGetLadderFriendsMob>(sprLadder);
        // The ladder has hidden itself before it sends this event, so all that is left to do is to
        // show the other one.
        myformLadderFriends->addEventListener(Tabevents::LADDER_ALL_MOB, *this, [this] { _showGeneralLadder(); });
        myformLadderFriends->addEventListener(Tabevents::EXIT_LADDER_MOB, *this, [this] { exitLadderMob(); });
    }
    _showLadder(*myformLadderFriends, Tabevents::LADDER);
}

void mainsitoMob::_showGeneralLadder() {
    if (!myformLadder) {
        myformLadder = make<formGetLadderMob>(sprLadderAll);
        myformLadder->addEventListener(Tabevents::LADDER, *this, [this] { _showFriendsLadder(); });
        myformLadder->addEventListener(Tabevents::EXIT_LADDER_MOB, *this, [this] { exitLadderMobAll(); });
    }
    _showLadder(*myformLadder, Tabevents::LADDER_ALL);
}

void mainsitoMob::_showLadder(LadderScreen& ladder, std::string_view eventType) {
    ladder.renderobject(true);
    ladder.refreshGrid();
    dispatchEvent(Tabevents(eventType, "", 0, 0, "0", ""));
    mobSettings().tab_selected = E_TAB::E_CLASSIFICA;
}

// Hides the layer in which the ladder draws. The ladder object stays, and with it its cached views
// for the next showing.
void mainsitoMob::_exitLadder(Sprite& layer) {
    layer.setVisible(false);
    dispatchEvent(Tabevents(Tabevents::EXIT_LADDER_MOB, "", 0, 0, "", ""));
}

void mainsitoMob::_openTable(const Tabevents& descriptor, bool render) {
    mySoundback.start();
    // Each table gets a layer of its own, because _closeTable discards the layer together with the
    // game.
    sprPrimaPartita = parentstage.add<Sprite>();
    primaPartita = make<BriscolaMob>(*sprPrimaPartita, descriptor);
    primaPartita->addEventListener<Tabevents>(Tabevents::EXIT_GAME_MOB, *this,
                                              [this](const Tabevents& exit) { _closeTable(exit); });
    primaPartita->addEventListener(Tabevents::NEW_MATCH, *this, [this](const Event& event) { dispatchEvent(event); });
    primaPartita->renderobject(render, pubSettings().tipomazzo);
    mobSettings().tab_selected = E_TAB::E_CAMPO_GIOCO;
}

void mainsitoMob::_closeTable(const Tabevents& exit) {
    primaPartita->destroy();
    primaPartita->removeEventListener(Tabevents::EXIT_GAME_MOB, *this);
    primaPartita.reset();
    discard(sprPrimaPartita);
    // Sent last, when primaPartita is already empty, so that a listener which opens the next table
    // at once isn't turned away by the check on it in renderobject.
    dispatchEvent(Tabevents(Tabevents::EXIT_GAME_MOB, exit.gamename, exit.numplayers, exit.gametype, originalGameId,
                            exit.gamepos));
}

// Works on the refused descriptor alone and leaves the live table untouched; nothing here waits
// for a reply.
void mainsitoMob::_giveBack(const Tabevents& seat) {
    ServerRequest::procedure("leaveTable")
        .with("GAMEID", seat.gameid)
        .with("GAMETYPE", seat.gametype)
        .with("PPOS", seat.gamepos)
        .sendAndForget();
}

} // namespace briscola
