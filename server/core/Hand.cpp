/*
 * Plays a hand move by move from a fixed deck, seat count and leader, which together with the
 * moves determine everything else. That is why replay can rebuild a hand from its record by
 * sending each parsed move through the same checks as a live one.
 */
#include "server/core/Hand.h"

namespace briscola::server {

Hand::Hand(const Deck& deck, int seats, Seat leader) : _deck(deck), _seats(seats), _turn(leader), _held(seats) {
    for (Seat seat = 1; seat <= seats; ++seat) {
        for (int slot = 0; slot < kHandSize; ++slot)
            _held[seat - 1].push_back(deck[dealIndex(seat, slot)]);
    }
}

std::optional<Hand> Hand::replay(const Deck& deck, int seats, Seat leader, std::string_view record) {
    Hand hand(deck, seats, leader);
    for (std::size_t at = 0; at < record.size(); at += kMoveSize) {
        const auto move = parseMove(record.substr(at));
        if (!move || !hand.play(*move))
            return std::nullopt;
    }
    return hand;
}

std::optional<Play> Hand::parseMove(std::string_view text) {
    const auto card = parseCard(text.substr(0, kMoveSize - 1));
    // The length is checked before the seat character is read: "d7" holds a card but no seat.
    if (!card || text.size() < kMoveSize)
        return std::nullopt;
    return Play{text[kMoveSize - 1] - '0', *card};
}

bool Hand::play(const Play& play) {
    // The turn is tested first because erase already takes the card out of the hand; a move out of
    // turn must leave it there.
    if (play.seat != _turn || std::erase(_held.at(_turn - 1), play.card) == 0)
        return false;
    _plays.push_back(play);
    _turn = seatAfter(_turn, _seats);
    if (played() % _seats == 0)
        finishTrick();
    return true;
}

std::string Hand::record() const {
    std::string text;
    for (const Play& play : _plays)
        text += play.card.code() + std::to_string(play.seat);
    return text;
}

void Hand::finishTrick() {
    const auto trick = std::span(_plays).last(_seats);
    // The winner replaces the next seat that play has just set, and both the points and the draw
    // below rely on it.
    _turn = trickWinner(trick, trump());
    _points[teamOf(_turn) - 1] += trickPoints(trick);
    if (!drawFollows(played(), _seats))
        return;
    for (Seat seat = 1; seat <= _seats; ++seat)
        _held[seat - 1].push_back(_deck[drawIndex(seat, _turn, played(), _seats)]);
}

} // namespace briscola::server
