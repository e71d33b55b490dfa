#pragma once

#include "server/core/Hand.h"
#include "server/core/Random.h"

#include <deque>
#include <functional>
#include <random>

namespace briscola::players {

/// Picks the card that the seat whose turn it is plays.
using CardChoice = std::function<Card(const server::Hand&)>;

/// The first card of the hand as the app sorts it, which is also the one that its automatic play takes.
Card firstSortedCard(const server::Hand& hand);

/// Stands for a hand that ends 60-60 where a winning team is asked for.
inline constexpr Team kDrawn = 0;

/// A deck that team `winner` wins, or that is drawn, when `leader` leads and every seat plays by `choice`.
Deck deckWonBy(Team winner, int seats, Seat leader, const CardChoice& choice = firstSortedCard);

/// Chance that a seed replays, and that deals what it has been told to before it shuffles again. For one thread.
class RiggedRandom : public server::RandomSource {
public:
    explicit RiggedRandom(unsigned seed = 1) : _engine(seed) {}

    /// The first deck and the leader are taken when the table is opened: rig them before anybody asks for a match.
    void rigDeck(const Deck& deck) { _decks.push_back(deck); }
    void rigLeader(Seat leader) { _leaders.push_back(leader); }
    /// Rigs the next table so that its hands go to `winners` in turn, if every seat plays by `choice`.
    void rigGame(int seats, Seat firstLeader, const std::vector<Team>& winners,
                 const CardChoice& choice = firstSortedCard);

    std::uint32_t below(std::uint32_t bound) override { return _engine() % bound; }
    Deck shuffledDeck() override;
    Seat firstLeader(int seats) override;

private:
    std::mt19937 _engine;
    std::deque<Deck> _decks;
    std::deque<Seat> _leaders;
};

} // namespace briscola::players
