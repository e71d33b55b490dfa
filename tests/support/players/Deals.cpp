/*
 * Finds decks with a wanted outcome by playing shuffled ones to the end, and queues decks and
 * leaders for later games. Each queue is served in order, and once it is empty the seeded source
 * decides again.
 */
#include "tests/support/players/Deals.h"

#include <algorithm>
#include <stdexcept>

namespace briscola::players {

namespace {

template <typename Type>
Type takeFirst(std::deque<Type>& queue) {
    const Type first = queue.front();
    queue.pop_front();
    return first;
}

} // namespace

Card firstSortedCard(const server::Hand& hand) {
    // Suit is compared before rank, so rank decides only within the highest suit. The hand must
    // not be empty, since `std::ranges::max` needs an element.
    return std::ranges::max(hand.cardsOf(hand.turn()), {},
                            [](const Card& card) { return std::pair(card.suit, card.rank()); });
}

Deck deckWonBy(Team winner, int seats, Seat leader, const CardChoice& choice) {
    // About one deal in sixty is drawn, so trying them is quick.
    RiggedRandom random;
    while (true) {
        const Deck deck = random.shuffledDeck();
        server::Hand hand(deck, seats, leader);
        while (!hand.over()) {
            if (!hand.play({hand.turn(), choice(hand)}))
                throw std::logic_error("the card choice picked a card that is not in the hand");
        }
        // A hand without a winner counts as 0, which is how a drawn deck is found. The loop ends
        // only on a match, so `winner` must be 0, 1 or 2.
        if (hand.winner().value_or(kDrawn) == winner)
            return deck;
    }
}

void RiggedRandom::rigGame(int seats, Seat firstLeader, const std::vector<Team>& winners, const CardChoice& choice) {
    rigLeader(firstLeader);
    int hand = 0;
    // The offset is 0 for the first winner and grows by one, because a deck found for one leader
    // may go to the other team under another.
    for (const Team winner : winners)
        rigDeck(deckWonBy(winner, seats, seatAfter(firstLeader, seats, hand++), choice));
}

Deck RiggedRandom::shuffledDeck() {
    return _decks.empty() ? RandomSource::shuffledDeck() : takeFirst(_decks);
}

Seat RiggedRandom::firstLeader(int seats) {
    return _leaders.empty() ? RandomSource::firstLeader(seats) : takeFirst(_leaders);
}

} // namespace briscola::players
