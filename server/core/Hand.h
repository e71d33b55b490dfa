#pragma once

#include "common/Rules.h"

#include <vector>

namespace briscola::server {

/// One hand in play: who holds what, whose turn it is and what each team has taken.
class Hand {
public:
    /// How many characters a move takes in `record`.
    static constexpr std::size_t kMoveSize = 3;

    Hand(const Deck& deck, int seats, Seat leader);

    /// The hand after the moves of `record`; nothing when they could not have been played.
    static std::optional<Hand> replay(const Deck& deck, int seats, Seat leader, std::string_view record);
    /// Reads card code and seat from the front of `text`.
    static std::optional<Play> parseMove(std::string_view text);

    /// Does nothing and answers false unless it is that seat's turn and it holds the card.
    bool play(const Play& play);

    const std::vector<Play>& plays() const { return _plays; }
    int played() const { return static_cast<int>(_plays.size()); }
    /// The moves so far, each as card code and seat: "d71s02".
    std::string record() const;

    Seat turn() const { return _turn; }
    const std::vector<Card>& cardsOf(Seat seat) const { return _held.at(seat - 1); }
    Suit trump() const { return trumpOf(_deck); }
    int points(Team team) const { return _points.at(team - 1); }
    bool over() const { return played() == kDeckSize; }
    /// Of a hand that is over; nothing when it is drawn.
    std::optional<Team> winner() const { return handWinner(points(1), points(2)); }

private:
    void finishTrick();

    Deck _deck;
    int _seats;
    Seat _turn;
    std::vector<std::vector<Card>> _held;
    std::vector<Play> _plays;
    std::array<int, kTeams> _points{};
};

} // namespace briscola::server
