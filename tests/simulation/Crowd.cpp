/*
 * Gives the simulated app its opponents and partners. When the app asks for a table, players from
 * other games get up and a random number sit down on the same terms before the request travels on.
 * Later, mingle() may send one more to the app's waiting table and lets seated players chat or
 * misbehave. Chance comes from the scene's dice, and _players only points to accounts kept by the
 * world.
 */
#include "Crowd.h"

#include "Utils/PubSettings.h"
#include "common/ChatPhrases.h"
#include "server/storage/Database.h"

#include <algorithm>

namespace briscola::simulation {

namespace {

using Phase = players::ScriptedPlayer::Phase;

constexpr int kPairs = 4;

bool seated(const players::ScriptedPlayer& player) {
    return player.phase() == Phase::Waiting || player.phase() == Phase::Playing;
}

void getUp(players::ScriptedPlayer& player) {
    if (player.phase() == Phase::Waiting)
        player.leave();
    // The phase is read again, so a player whom leave() did not free abandons the game.
    if (seated(player))
        player.abandon();
}

} // namespace

Crowd::Crowd(Scene& scene, FaultyNetwork& network) : _scene(scene), _mischiefOdds(scene.dice.pick({0, 400, 150, 40})) {
    // The network notifies before the request departs, so the crowd can be seated ahead of the
    // app.
    network.sent.connect(*this, [this](const test::SentRequest& request) { sitDownFirst(request); });
}

void Crowd::mingle() {
    // Comes before the loop, since send() can add to _players or erase from it.
    if (_scene.dice.oneIn(3))
        fillTheAppsTable();
    for (Player* player : _players) {
        if (!seated(*player))
            continue;
        if (_scene.dice.oneIn(40))
            player->say(_scene.dice.pick(kChatPhrases));
        // The test for 0 is needed, because oneIn(0) throws.
        if (_mischiefOdds > 0 && _scene.dice.oneIn(_mischiefOdds))
            misbehave(*player);
    }
}

void Crowd::reform() {
    for (Player* player : _players)
        getUp(*player);
    // The pointers go before the accounts they point to.
    _players.clear();
    _scene.app.world.removePlayers();
    _mischiefOdds = 0;
}

void Crowd::sitDownFirst(const test::SentRequest& request) {
    const bool championship = request.name == "entra1v1campionato";
    if (!championship && !asksForQuickMatch(request))
        return;
    // Nobody plays on without the app: that would cost time and show nothing.
    const auto game = gameOfTheApp();
    // Without a game everybody gets up; otherwise those at the app's table stay.
    for (Player* player : _players) {
        if (!game || player->gameId() != game->id)
            getUp(*player);
    }
    const server::Terms terms{request.name == "entra2v2" ? kPairs : kTeams, request["ws"].integer(), championship};
    // One seat is left for the app: of four seats, 0 to 3 are taken here.
    for (int count = _scene.dice.between(0, terms.seats - 1); count > 0; --count)
        send(terms);
}

void Crowd::fillTheAppsTable() {
    if (const auto game = gameOfTheApp(); game && game->state == server::GameState::Waiting)
        send(game->terms);
}

void Crowd::send(const server::Terms& terms) {
    Player& player = idlePlayer();
    // A reused player may still be silent or stalling from an earlier table.
    player.silent = player.stalling = false;
    const bool sat = terms.championship != 0 ? player.championshipMatch()
                                             : player.quickMatch(terms.seats, terms.winScore, _scene.dice.oneIn(3));
    if (sat) {
        _scene.note("a player takes seat " + std::to_string(player.seat()) + " of " + std::to_string(player.gameId()));
    } else {
        // Barred for the day, perhaps.
        player.silent = true;
        // Off the list, so that idlePlayer() does not pick the refused player again.
        std::erase(_players, &player);
    }
}

Crowd::Player& Crowd::idlePlayer() {
    const auto idle = std::ranges::find_if(_players, [](const Player* player) { return !seated(*player); });
    if (idle != _players.end())
        return **idle;
    const players::Pace pace{.thinking = _scene.dice.between(0ms, 1500ms)};
    return *_players.emplace_back(&_scene.app.world.addAccount("Rivale " + std::to_string(_players.size()), pace));
}

void Crowd::misbehave(Player& player) {
    const std::string who = "seat " + std::to_string(player.seat()) + " of " + std::to_string(player.gameId());
    switch (_scene.dice.between(1, 4)) {
    case 1:
        // A toggle, so a later turn can bring the player back.
        player.silent = !player.silent;
        _scene.note(who + (player.silent ? " vanishes" : " is back"));
        break;
    case 2:
        player.stalling = !player.stalling;
        _scene.note(who + (player.stalling ? " stalls" : " plays on"));
        break;
    case 3:
        _scene.note(who + (player.claim() ? " wins by forfeit" : " claims in vain"));
        break;
    default:
        _scene.note(who + " gets up");
        getUp(player);
    }
}

std::optional<server::Game> Crowd::gameOfTheApp() const {
    std::optional<server::Game> game;
    _scene.app.world.server().service().database().transact(server::Access::Read, [&](server::Transaction& sql) {
        // The highest id among the app's seats counts as its current game. That game may be past
        // waiting, which fillTheAppsTable() checks.
        const auto id = sql.number("SELECT MAX(game_id) FROM seats WHERE player_id = ?", pubSettings().pid);
        game = server::findGame(sql, id);
    });
    return game;
}

} // namespace briscola::simulation
