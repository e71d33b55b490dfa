/*
 * Checks the pure card rules without app or server: ranks, points, the text form of a deck, who
 * takes a trick, who draws which card and who wins. Seats count from 1 and positions in the deck
 * from 0.
 */
#include "common/Rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace briscola {
namespace {

TEST(Cards, RanksRunFromTheTwoToTheAceAndTheDeckHolds120Points) {
    int rank = 0;
    // Digits in rising order of strength, where 0 beats 9 and 1, the ace, beats all.
    for (const char digit : std::string("2456789031"))
        EXPECT_EQ(parseCard(std::string{'d', digit})->rank(), ++rank);

    int points = 0;
    for (const Card& card : orderedDeck())
        points += card.points();
    EXPECT_EQ(points, 2 * kHalfPoints);
}

TEST(Cards, OnlyFortyDistinctCardsMakeADeck) {
    const std::string code = deckCode(orderedDeck());
    EXPECT_EQ(parseDeck(code), orderedDeck());
    // In turn: 39 cards, 41 cards, an unknown suit, an unknown rank, and s1 twice because it
    // replaces the first card.
    for (const std::string& broken :
         {code.substr(2), code + "s1", "x0" + code.substr(2), "sx" + code.substr(2), "s1" + code.substr(2)})
        EXPECT_FALSE(parseDeck(broken)) << broken;
}

TEST(Rules, TheHighestTrumpOrElseTheHighestOfTheLedSuitTakes) {
    const struct {
        Seat leader;
        std::vector<const char*> cards;
        Seat taker;
    } cases[] = {{1, {"d3", "d1"}, 2}, {1, {"d1", "s2"}, 2}, {1, {"s2", "s4"}, 2},
                 {1, {"d7", "c1"}, 1}, {2, {"s2", "d1"}, 2}, {3, {"b5", "s1", "s3", "b1"}, 4}};
    // A card of neither the led suit nor trumps cannot win: c1 loses to d7. In the last case seat
    // 3 leads and s1 comes from seat 4.
    for (const auto& [leader, cards, taker] : cases) {
        std::vector<Play> trick;
        trick.reserve(cards.size());
        // The number of cards played so far gives the seat, wrapping around: leader 3 of four is
        // followed by 4, 1 and 2.
        for (const char* code : cards)
            trick.push_back({seatAfter(leader, std::ssize(cards), std::ssize(trick)), *parseCard(code)});
        EXPECT_EQ(trickWinner(trick, Suit::Spade), taker) << cards[0] << " " << cards[1];
    }
}

TEST(Rules, TheTakerDrawsFirstAndEveryCardIsHandedOutOnce) {
    // Two seats hold positions 0 to 5, so the first draw takes 6. Of four seats, taker 3 draws 12,
    // and seat 2, last in turn, gets 15.
    EXPECT_EQ(drawIndex(2, 2, 2, 2), 6);
    EXPECT_EQ(drawIndex(1, 2, 34, 2), 39);
    EXPECT_EQ(drawIndex(2, 3, 4, 4), 15);
    for (const int seats : {2, 4}) {
        // A multiset keeps duplicates, which a set would hide.
        std::multiset<int> handedOut;
        for (Seat seat = 1; seat <= seats; ++seat) {
            for (int slot = 0; slot < kHandSize; ++slot)
                handedOut.insert(dealIndex(seat, slot));
            for (int played = seats; drawFollows(played, seats); played += seats)
                handedOut.insert(drawIndex(seat, 2, played, seats));
        }
        EXPECT_EQ(std::ssize(handedOut), kDeckSize);
        for (int position = 0; position < kDeckSize; ++position)
            EXPECT_EQ(handedOut.count(position), 1U);
    }
}

TEST(Rules, SixtyAllIsADrawAndAGameNeedsItsWinScore) {
    EXPECT_EQ(handWinner(61, 59), 1);
    EXPECT_EQ(handWinner(0, 120), 2);
    // Half the points each gives no winner, and neither does a score below the one needed.
    EXPECT_EQ(handWinner(60, 60), std::nullopt);
    EXPECT_EQ(gameWinner(1, 1, 2), std::nullopt);
    EXPECT_EQ(gameWinner(1, 2, 2), 2);
}

} // namespace
} // namespace briscola
