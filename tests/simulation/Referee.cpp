/*
 * Compares what the app shows with what the server has stored, and counts quick match requests
 * against glove payments. watch() finds the live table on the stage and follows it until its
 * lifetime ends; its points are measured from the look before it appeared, which is why looks must
 * be frequent. Payments and charges are checked on their own, as the network reports requests sent
 * and served. A broken rule leaves as a Violation.
 */
#include "Referee.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Utils/PubSettings.h"
#include "Viewer/ScoreText.h"
#include "common/Text.h"
#include "server/storage/Database.h"
#include "support/device/TableDriver.h"

#include <algorithm>

namespace briscola::simulation {

namespace {

using server::GameState;
using test::App;

// Points that an ordinary game moves. A glove doubles them, and a championship game moves none.
constexpr int kStake = 2;

/// Shown or hidden.
void collectTables(const Sprite& container, std::vector<const TableCards*>& found) {
    for (const auto& child : container.children()) {
        if (const auto* table = dynamic_cast<const TableCards*>(child.get()))
            found.push_back(table);
        else if (const auto* inner = dynamic_cast<const Sprite*>(child.get()))
            collectTables(*inner, found);
    }
}

int pointsInTheApp() {
    return toInt(toReal(pubSettings().mieiPunti));
}

/// As an end screen writes it.
std::string storedScore(players::TestServer& server, const server::Game& game, Team team) {
    std::vector<int> points;
    for (int number = 1; number <= game.hand; ++number) {
        const server::StoredHand hand = server.hand(game.id, number);
        points.push_back(server::Hand::replay(parseDeck(hand.deck).value(), game.terms.seats, hand.leader, hand.moves)
                             .value()
                             .points(team));
    }
    return ": " + scoreText(game.score.at(team - 1), points);
}

std::optional<server::Sitter> sitterOf(players::TestServer& server, server::GameId game, const server::PlayerId& id) {
    std::vector<server::Sitter> sitters;
    server.service().database().transact(server::Access::Read,
                                         [&](server::Transaction& sql) { sitters = server::sittersOf(sql, game); });
    const auto found = std::ranges::find(sitters, id, &server::Sitter::player);
    return found == sitters.end() ? std::nullopt : std::optional(*found);
}

} // namespace

Referee::Referee(Scene& scene, FaultyNetwork& network) : _scene(scene), _comparesResults(!network.garbles()) {
    // A new launch drops the table, or the next look would judge the new app's points against the
    // old one's.
    scene.launched.connect(*this, [this] { _table.reset(); });
    network.sent.connect(*this, [this](const test::SentRequest& request) { watchPayments(request); });
    network.served.connect(*this, [this](const test::SentRequest& request) { watchCharges(request); });
}

void Referee::watch() {
    std::vector<const TableCards*> tables;
    collectTables(stage(), tables);
    if (tables.size() > 1)
        throw Violation("two tables are live");
    // Equal means wrong: no table while the app says that a game runs, or a table while it says
    // that none does.
    if (tables.empty() == mobSettings().gameRunning)
        throw Violation("the app is wrong about whether it has a table");
    if (!tables.empty() && App::screen() != E_TAB::E_CAMPO_GIOCO && App::screen() != E_TAB::E_CAMPO_GIOCO_CAMP)
        throw Violation("a table is live, but Back acts on another screen");
    if (!_comparesResults)
        return;

    // Judged before the table is dropped, so points added while it closed still count.
    if (_table)
        judgePoints();
    if (_table && !_table->lifetime.alive())
        _table.reset();
    // Takes the points from the previous look, before the line below renews them: a table opened
    // and won since then still shows its gain.
    if (!_table && !tables.empty())
        _table = {tables[0]->lifetime(), toInt(pubSettings().gid), pubSettings().pid, _pointsLastSeen};
    _pointsLastSeen = pointsInTheApp();
    if (_table && !_table->gain && test::TableDriver::showsEndScreen())
        judgeEndScreen();
}

void Referee::judgeEndScreen() {
    // Once set, the gain keeps this end screen from being judged again and becomes the exact
    // figure for judgePoints().
    const int gain = *(_table->gain = gainSoFar());
    // These two say only that the player has not won by forfeit, which is also all that a lost reply lets the app know.
    if (App::shows(localization::L_UnGiocAbbVittTav) || App::shows(localization::L_VitTavGiaDich)) {
        if (gain != 0)
            object("a game without a standing has changed the points");
        return;
    }

    players::TestServer& server = _scene.app.world.server();
    const auto sitter = sitterOf(server, _table->game, _table->player);
    if (!sitter)
        object("the app shows the result of a game in which the player has no seat");
    const server::Game game = server.game(_table->game);
    const bool won = game.winner == teamOf(sitter->seat);
    if (game.state == GameState::PlayedOut) {
        if (!App::shows(storedScore(server, game, 1)) || !App::shows(storedScore(server, game, 2)))
            object("the server's scores are" + storedScore(server, game, 1) + " and" + storedScore(server, game, 2));
    } else if (game.state != GameState::Forfeited || !won) {
        // Reached when the game has not ended in either way, or when the player's team lost by
        // forfeit.
        object("the app shows a standing that the server does not have");
    }

    // The payment for a glove is sent once and not confirmed, so the app may count on one that never arrived.
    const int stake = game.terms.championship != 0 ? 0 : mobSettings().guantoGiocato ? 2 * kStake : kStake;
    if (gain != (won ? stake : -stake))
        object("the game has changed the app's points by " + std::to_string(gain));
    ++_resultsCompared;
}

void Referee::judgePoints() const {
    // Until the end screen a change of up to 4 points may pass, and after it none. A win of 4
    // counted twice makes 8 and is caught at once; one of 2 makes 4 and is caught at the end
    // screen.
    if (_table->gain ? gainSoFar() != *_table->gain : std::abs(gainSoFar()) > 2 * kStake)
        object("the game has been counted twice");
}

void Referee::watchPayments(const test::SentRequest& request) {
    if (asksForQuickMatch(request))
        ++_unpaidRequests;
    // The count drops only for payments, and one request covers one payment. Requests that are
    // never paid for add up.
    if (request.name == "sottraiGuanto" && --_unpaidRequests < 0)
        throw Violation("the app pays two gloves for one game");
}

void Referee::watchCharges(const test::SentRequest& request) {
    _chargeDue |= asksForQuickMatch(request);
    if (request.name != "sottraiGuanto")
        return;
    const auto spent = _scene.app.world.server().number(
        "SELECT TOTAL(10 - gloves) FROM players WHERE kind = 0 AND name NOT LIKE 'Rivale %'");
    const auto charged = spent - std::exchange(_glovesSpent, spent);
    // A charge uses up the mark, so a repeated payment that takes another glove throws unless a
    // new request came between. One that takes none leaves the mark alone.
    if (charged > 1 || (charged == 1 && !std::exchange(_chargeDue, false)))
        throw Violation("the server takes two gloves for one game");
}

int Referee::gainSoFar() const {
    return pointsInTheApp() - _table->pointsBefore;
}

void Referee::object(const std::string& what) const {
    throw Violation("game " + std::to_string(_table->game) + ": " + what);
}

} // namespace briscola::simulation
