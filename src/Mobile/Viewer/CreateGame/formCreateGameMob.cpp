/*
 * Builds a CREATEGAME_1 request from the form's controls and the player data copied at
 * construction, sends it, and turns the reply into a START_GAME event or an error on the home
 * screen. A tap on create and an outside call to _onAddGameClick take the same path; they differ
 * in where the password and the win score come from. Each request carries its own copy of the game
 * to _onCreated, which adds the id and dbURL from the reply. _requestsOut counts the requests
 * whose replies are still to come.
 */
#include "Mobile/Viewer/CreateGame/formCreateGameMob.h"

#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/Viewer/CreateGame/CreateGameControls.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "Utils/Utils.h"
#include "Viewer/Shop/SprCompraGuanti.h"
#include "common/Rules.h"
#include "common/Text.h"

namespace briscola {

formCreateGameMob::formCreateGameMob(Sprite& container, MobMain& mobMain)
    : _container(container), _mobMain(mobMain), _controls(container.add<CreateGameControls>()),
      _playerId(pubSettings().pid), _playerName(Utils::unescape(pubSettings().userIdName)),
      _playerPic(Utils::unescape(pubSettings().userIdPic)), _playerUrl(Utils::unescape(pubSettings().userIdUrl)),
      _sessionId(pubSettings().sessionid) {
    _controls->createTapped.connect(*this, [this] { _onAddGameClick(false, 0, std::nullopt); });
    _controls->gloveShopAsked.connect(
        *this, [this] { _controls->add<SprCompraGuanti>(guarded([this] { renderobject(true); })); });
    refreshFormCreateGame();
}

void formCreateGameMob::_onAddGameClick(bool isDefault, int tipopartita, std::optional<E_VAR_WS> punteggio) {
    // No password means an open game. An empty one stops here, before the controls are turned off
    // or a request is counted, and the player is asked for it.
    const auto password = isDefault ? MobSettingsConfig::defaultGamePassword : _controls->password();
    if (password && password->empty()) {
        _controls->askForPassword();
        return;
    }
    // A type that isGameType refuses becomes 0, which is also what the form's own create button
    // passes. A request of type 0 goes out without numplayer and gtype.
    const int type = isGameType(tipopartita) ? tipopartita : 0;
    const Tabevents game(Tabevents::START_GAME, _controls->gameName(), seatsOf(type), type, "", "1");

    auto request = ServerRequest::procedure("CREATEGAME_1");
    request.with("p1", _playerId)
        .with("gName", game.gamename)
        .with("gamename", _sessionId)
        .with("pname", _playerName)
        .with("ppic", _playerPic)
        .with("purl", _playerUrl)
        .with("punticl", stakeOf(_controls->glove()))
        .with("canb", _controls->buongioco() ? 1 : 0)
        .with("cansp", _controls->parlata() ? 1 : 0)
        .with("callout", 0)
        .with("ws", punteggio ? punteggio->enum_ : _controls->winScore())
        .with("isPassword", password ? 1 : 0)
        .with("passWord", password.value_or(""));
    if (type != 0)
        request.with("numplayer", game.numplayers).with("gtype", type);

    _controls->setEnabled(false);
    ++_requestsOut;
    request.send(*this, [this, game](const Reply& reply) { _onCreated(reply, game); });
}

void formCreateGameMob::renderobject(bool show) {
    _controls->refreshGloves();
    _container.setVisible(show);
}

void formCreateGameMob::destroy() {
    _controls->removeFromParent();
}

void formCreateGameMob::refreshFormCreateGame() {
    const Date time = localDate(now());
    _controls->setGameName(split(_playerName, ' ').front() + " " + zeroPadded(time.hour, 2) + ":" +
                           zeroPadded(time.minute, 2) + ":" + zeroPadded(time.second, 2));
    _controls->hideMessage();
}

void formCreateGameMob::_onCreated(const Reply& reply, Tabevents game) {
    // Lowered before the reply is judged, so that a refusal also ends awaitsReply.
    --_requestsOut;
    game.gameid = reply["@ID"].text();
    game.dbUrl = reply["dbURL"].text();

    if (reply["@AUTHOK"] == "0") {
        _mobMain.showErrorCreationGame(localization::L_SessioneScaduta);
    } else if (reply["AUTHOK"] == "2") {
        _mobMain.showErrorCreationGame(localization::L_LIMITE_PARTITE);
    } else if (!game.describesSeat()) {
        _mobMain.abilitaControlli(true);
    } else {
        _controls->hideMessage();
        // The local count drops only with a game that has a seat; a refused one leaves it alone.
        if (_controls->glove())
            --pubSettings().numgloves;
        dispatchEvent(game);
    }
}

} // namespace briscola
