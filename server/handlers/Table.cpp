#include "server/handlers/Table.h"

#include "server/handlers/Profile.h"
#include "server/storage/Entries.h"
#include "server/storage/Standings.h"

#include <algorithm>

namespace briscola::server {

Hand replayed(const StoredHand& stored, int seats) {
    const auto deck = parseDeck(stored.deck);
    auto hand = deck ? Hand::replay(*deck, seats, stored.leader, stored.moves) : std::nullopt;
    if (!hand)
        throw StorageError("a stored hand is damaged");
    return std::move(*hand);
}

Table::Table(Call& call, Game game, std::vector<Sitter> sitters)
    : _call(&call), _game(std::move(game)), _sitters(std::move(sitters)) {
    _mine = std::ranges::find(_sitters, call.caller, &Sitter::player) - _sitters.begin();
}

std::optional<Table> Table::seated(Call& call, Game game, std::vector<Sitter> sitters) {
    Table table(call, std::move(game), std::move(sitters));
    return table._mine < table._sitters.size() ? std::optional(std::move(table)) : std::nullopt;
}

std::optional<Table> Table::find(Call& call, GameId id) {
    auto found = findGameAndSitters(call.sql, id);
    if (!found)
        return std::nullopt;
    return seated(call, std::move(found->first), std::move(found->second));
}

Table Table::named(Call& call, std::string_view gameVariable) {
    auto table = find(call, call.arguments.gameId(gameVariable));
    if (!table)
        throw notYourGame();
    return std::move(*table);
}

Table Table::atSeat(Call& call, std::string_view seatVariable) {
    const Seat seat = call.arguments.integer(seatVariable, 1, kMaxSeats);
    Table table = named(call);
    table.requireSeat(seat);
    return table;
}

Table Table::atSeat(Call& call, std::string_view seatVariable, int hand) {
    const Seat seat = call.arguments.integer(seatVariable, 1, kMaxSeats);
    auto found = findGameSittersAndHand(call.sql, call.arguments.gameId("GAMEID"), hand);
    if (!found)
        throw notYourGame();
    auto& [game, sitters, stored] = *found;
    auto table = seated(call, std::move(game), std::move(sitters));
    if (!table)
        throw notYourGame();
    table->requireSeat(seat);
    table->_handRead = hand;
    table->_hand = std::move(stored);
    return std::move(*table);
}

void Table::requireSeat(Seat seat) const {
    if (mine().seat != seat)
        throw Refusal(status::kNotYours, "that is not your seat");
}

std::optional<StoredHand> Table::storedHand(int number) const {
    return number == _handRead ? _hand : findHand(_call->sql, _game.id, number);
}

Table Table::seat(Call& call, const Terms& terms, Player& player) {
    standUp(call, player);
    auto found = oldestWaitingGame(call.sql, terms);
    if (!found)
        return openFor(call, terms, player);
    Table table(call, std::move(found->first), std::move(found->second));
    table.sitDown(player);
    if (std::ssize(table._sitters) == terms.seats)
        table.start();
    else
        touchGame(call.sql, table._game.id);
    return table;
}

Table Table::open(Call& call, const Terms& terms, Player& player) {
    standUp(call, player);
    return openFor(call, terms, player);
}

void Table::standUp(Call& call, const Player& player) {
    freeWaitingSeat(call.sql, player.lastGame, call.caller);
}

Table Table::openFor(Call& call, const Terms& terms, Player& player) {
    Table table(call, insertGame(call.sql, terms, call.now), {});
    table._isNew = true;
    table.sitDown(player);
    // The app reads the seats of a waiting table only from a reply that also holds the deck and the leader.
    table.deal(call.random.firstLeader(terms.seats));
    return table;
}

const Sitter* Table::sitterAt(Seat seat) const {
    const auto found = std::ranges::find(_sitters, seat, &Sitter::seat);
    return found == _sitters.end() ? nullptr : &*found;
}

bool Table::lostByForfeit() const {
    return _game.state == GameState::Forfeited && _game.winner != teamOf(mine().seat);
}

Time Table::signOfLife(const Sitter& sitter) const {
    if (sitter.seat != stalledSeat())
        return sitter.seenAt;
    // Silent from the moment that makes it count as silent once the allowance is over, for the app judges the same way.
    return std::min(sitter.seenAt, _game.turnSince + kTurnAllowance - kSilenceLimit);
}

void Table::markPresent() {
    _sitters.at(_mine).seenAt = _call->now;
    storeMine();
}

void Table::markMoved() {
    markPresent();
    _game.turnSince = _call->now;
    _stalledSeat.reset();
    updateGame(_call->sql, _game);
}

void Table::setReserved(bool reserved) {
    _sitters.at(_mine).reserved = reserved;
    storeMine();
}

void Table::putGlove() {
    _sitters.at(_mine).glove = true;
    storeMine();
}

void Table::finishHand(const Hand& hand, Seat leader) {
    if (const auto team = hand.winner())
        ++_game.score.at(*team - 1);
    if (const auto winner = gameWinner(_game.score[0], _game.score[1], _game.terms.winScore)) {
        settle(GameState::PlayedOut, *winner);
        return;
    }
    ++_game.hand;
    updateGame(_call->sql, _game);
    deal(seatAfter(leader, _game.terms.seats));
}

void Table::leave() {
    if (_game.state == GameState::Waiting) {
        freeWaitingSeat(_call->sql, _game.id, _call->caller);
    } else if (_game.state == GameState::Playing) {
        _sitters.at(_mine).left = true;
        storeMine();
        settle(GameState::Forfeited, otherTeam(teamOf(mine().seat)));
    }
}

bool Table::claim() {
    const Team team = teamOf(mine().seat);
    const auto absentOpponent = [&](const Sitter& sitter) { return teamOf(sitter.seat) != team && isAbsent(sitter); };
    if (_game.state == GameState::Playing && std::ranges::any_of(_sitters, absentOpponent))
        settle(GameState::Forfeited, team);
    if (_game.state != GameState::Forfeited || _game.winner != team || _game.claimed)
        return false;
    _game.claimed = true;
    updateGame(_call->sql, _game);
    return true;
}

void Table::sitDown(Player& player) {
    Seat seat = 1;
    while (sitterAt(seat) != nullptr)
        ++seat;
    _mine = _sitters.size();
    _sitters.push_back({.seat = seat, .player = _call->caller, .takenAt = _call->now, .seenAt = _call->now});
    insertSitter(_call->sql, _game.id, mine());

    player.lastGame = _game.id;
    updatePlayer(_call->sql, player);
    markSeen(_call->sql, player.id, _call->now);
}

void Table::start() {
    _game.state = GameState::Playing;
    _game.turnSince = _call->now;
    updateGame(_call->sql, _game);
    if (_game.terms.championship == 0)
        return;
    for (const Sitter& sitter : _sitters)
        addToEntry(_call->sql, _game.terms.championship, sitter.player, /*points=*/0, /*games=*/1);
}

void Table::deal(Seat leader) {
    insertHand(_call->sql, _game.id, {_game.hand, deckCode(_call->random.shuffledDeck()), leader, _game.score},
               _call->now);
}

void Table::settle(GameState ending, Team winner) {
    stalledSeat(); // While the game is still in play.
    _game.state = ending;
    _game.winner = winner;
    updateGame(_call->sql, _game);

    for (const Sitter& sitter : _sitters) {
        const bool won = teamOf(sitter.seat) == winner;
        const bool forfeited = !won && ending == GameState::Forfeited && isAbsent(sitter);
        if (forfeited)
            recordMisconduct(*_call, sitter.player, /*abandonedGames=*/1, /*automaticPlays=*/0);
        // Judged silent on its row, which its own keep-alive writes: so the two meet there, and whichever writes it
        // second without having seen the other's outcome runs again and sees it. The loser's keep-alive is then told of
        // the forfeit, or the claim finds the loser alive; never both answered as if each came first.
        if (forfeited && !sitter.left)
            touchSeat(_call->sql, _game.id, sitter.seat);

        const int stake = stakeOf(sitter.glove);
        if (_game.terms.championship != 0)
            addToEntry(_call->sql, _game.terms.championship, sitter.player, won ? Championship::kPointsPerWin : 0,
                       /*games=*/0);
        else if (won || forfeited || ending == GameState::PlayedOut)
            addPoints(_call->sql, sitter.player, won ? stake : -stake, _call->now);
    }
}

bool Table::isAbsent(const Sitter& sitter) const {
    return sitter.left || _call->now - signOfLife(sitter) > kSilenceLimit;
}

Seat Table::stalledSeat() const {
    if (_stalledSeat)
        return *_stalledSeat;
    _stalledSeat = 0;
    const bool timed = _game.state == GameState::Playing && _game.turnSince != Time();
    if (timed && _call->now - _game.turnSince > kTurnAllowance) {
        if (const auto stored = findHand(_call->sql, _game.id, _game.hand))
            _stalledSeat = replayed(*stored, _game.terms.seats).turn();
    }
    return *_stalledSeat;
}

void Table::storeMine() {
    updateSitter(_call->sql, _game.id, mine());
}

Refusal notYourGame() {
    return {status::kNotYours, "you have no seat in that game"};
}

} // namespace briscola::server
