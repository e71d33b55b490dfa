/*
 * Plays whole games from each seat at tables of two and four, once by taps and once by the timer
 * alone. Rigged winners fix how many hands there are and how the game ends. At each own turn of
 * the tapped game the server's record is replayed into a hand, which gives the cards, counts and
 * lights that the table must show. Both games finish in expectEndsAsStored, which compares the end
 * screen, points, sounds and reports with the server.
 */
#include "TableFixture.h"
#include "Viewer/ScoreText.h"

namespace briscola::test {
namespace {

using players::kDrawn;
using testing::ElementsAre;
using testing::IsEmpty;

struct Place {
    int seats;
    Seat seat;
};

// GoogleTest prints the parameter of a failed test with this, as in seat_3_of_4.
std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "seat_" << place.seat << "_of_" << place.seats;
}

class WholeGame : public TableFixture, public testing::WithParamInterface<Place> {
protected:
    const int seats = GetParam().seats;
    const Seat seat = GetParam().seat;
    // Declared after seat, because members are initialized in the order of their declaration.
    const Team team = teamOf(seat);

    struct Stored {
        Deck deck;
        server::Hand hand;
    };

    // Rebuilds the hand from the stored deck, leader and moves, so it shows the state at the time
    // of the call and has to be fetched again after further plays.
    Stored storedHand(int number) {
        const server::StoredHand stored = world.server().hand(storedGame().id, number);
        const Deck deck = parseDeck(stored.deck).value();
        return {deck, server::Hand::replay(deck, seats, stored.leader, stored.moves).value()};
    }

    /// On the own turn the table shows the own hand, the trick so far, the trump while it lies there, and no other
    /// face.
    void expectTableShows(const Stored& stored) {
        const server::Hand& hand = stored.hand;
        const int inTrick = hand.played() % seats;
        // Cards are drawn after full tricks, so the open one doesn't count. With four seats and 9
        // cards played, 1 is in the trick and 28 - 8 = 20 are in stock. Once the stock is gone
        // this falls below zero.
        const int inStock = stockSize(seats) - (hand.played() - inTrick);

        std::vector<std::string> faces;
        for (const Card& card : hand.cardsOf(seat))
            faces.push_back(card.code());
        for (const Play& play : std::span(hand.plays()).last(inTrick))
            faces.push_back(play.card.code());
        if (inStock > 0)
            faces.push_back(stored.deck.back().code());
        // The partner's cards are face up in that panel and would add to the list.
        if (!shows("carte compagno")) {
            EXPECT_THAT(shownCodes(), testing::UnorderedElementsAreArray(faces));
        }

        // An empty stock shows no count at all, so "0 Carte" must be absent.
        EXPECT_EQ(shows(std::to_string(std::max(inStock, 0)) + " Carte"), inStock > 0);
        if (inStock <= 0) {
            // The others hold as many cards as the own hand, less one for each who has played.
            // With four seats, 2 own cards and 1 in the trick that is 3 * 2 - 1 = 5. While there
            // is a stock, its backs would count too.
            EXPECT_EQ(shownBacks(), (seats - 1) * std::ssize(hand.cardsOf(seat)) - inTrick);
        }
        for (int relative = 0; relative < seats; ++relative)
            EXPECT_EQ(badge(relative).highlighted(), relative == 0);
    }

    /// The end screen's score for `side`, by the server's count.
    std::string storedScore(Team side) {
        std::vector<int> points;
        for (int number = 1; number <= storedGame().hand; ++number)
            points.push_back(storedHand(number).hand.points(side));
        return ": " + scoreText(storedGame().score.at(side - 1), points);
    }

    void expectEndsAsStored() {
        ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen));
        EXPECT_TRUE(shows(storedScore(1))) << testing::PrintToString(shownTexts());
        EXPECT_TRUE(shows(storedScore(2)));
        EXPECT_THAT(shown<carta>(), IsEmpty());

        const bool won = storedGame().winner == team;
        // A win leads from 1300 to 1302, a loss to 1298.
        EXPECT_EQ(ladderPoints(), kStartingPoints + (won ? 2 : -2));
        EXPECT_EQ(ladderPoints(), world.server().player(pubSettings().pid).points);
        EXPECT_EQ(speaker.timesPlayed("vittoria.mp3"), won ? 1 : 0);
        // Partners sit at seats 1 and 3 or 2 and 4, so the limit to the first two seats leaves one
        // report for each game.
        EXPECT_EQ(network.count("GAMEOVER"), won && seat <= 2 ? 1 : 0);
    }
};

TEST_P(WholeGame, IsPlayedByTapsAndAgreesWithTheServer) {
    constexpr int hands = 4;
    // Team 2 wins a hand, one is drawn, and team 1 wins two. That makes 2 to 1 after four hands,
    // with 2 needed to win.
    startGame(seats, seat, 2, {2, kDrawn, 1, 1}, 2);

    int lastTricksTaken = 0;
    for (int number = 1; number <= hands; ++number) {
        for (int trick = 1; trick <= kDeckSize / seats; ++trick) {
            SCOPED_TRACE(testing::Message() << "hand " << number << ", trick " << trick);
            ASSERT_TRUE(driver.waitForOwnTurn());
            const Stored stored = storedHand(number);
            ASSERT_EQ(stored.hand.turn(), seat);
            expectTableShows(stored);
            driver.playFirstCard();
        }
        // Players after the device may still have to play in the last trick.
        ASSERT_TRUE(advanceUntil([&] { return storedHand(number).hand.over(); }));
        const server::Hand over = storedHand(number).hand;
        // Adds 1 when the own seat takes the last trick of a hand that another follows. The device
        // is expected to send UPDATEGAMEMATCH just for those.
        lastTricksTaken += number < hands && trickWinner(std::span(over.plays()).last(seats), over.trump()) == seat;
    }

    expectEndsAsStored();
    EXPECT_THAT(storedGame().score, ElementsAre(2, 1));
    EXPECT_EQ(network.count("UPDATEGAMEMATCH"), lastTricksTaken);
    EXPECT_EQ(network.count("UPDATETIMER"), 0);
    ASSERT_EQ(deals.size(), hands);
    EXPECT_EQ(deals.back().matchidx, hands);
    // Sounds for the cards of the others alone: with four seats, 4 * (40 - 10) = 120.
    EXPECT_EQ(speaker.timesPlayed("cartaricevuta.mp3"), hands * (kDeckSize - kDeckSize / seats));
    EXPECT_EQ(network.count("getChatGame") > 0, seats == 4);

    tapText("Torna al menù principale");
    EXPECT_THAT(exits, ElementsAre("EXIT_GAME_MOB"));
}

TEST_P(WholeGame, IsPlayedByTheTimerAlone) {
    startGame(seats, seat, 1, {kDrawn, 2});
    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen, 1h));

    expectEndsAsStored();
    EXPECT_THAT(storedGame().score, ElementsAre(0, 1));
    // Once in each hand, with the first own card among the last four.
    const auto reports = network.sent("UPDATETIMER");
    // One report for the drawn hand and one for the hand that team 2 wins.
    ASSERT_EQ(reports.size(), 2);
    for (const SentRequest& report : reports) {
        EXPECT_EQ(report["fbid"], pubSettings().pid);
        // With two seats the last four cards are two tricks, and the first own card in them is the
        // 19th of 20. With four seats they are one trick, and the own card is the 10th of 10.
        EXPECT_EQ(report["numtimer"], seats == 2 ? 19 : 10);
    }

    tapText("Torna al menù principale");
    EXPECT_THAT(exits, ElementsAre("EXIT_GAME_MOB"));
}

INSTANTIATE_TEST_SUITE_P(EverySeat, WholeGame,
                         testing::Values(Place{2, 1}, Place{2, 2}, Place{4, 1}, Place{4, 2}, Place{4, 3}, Place{4, 4}));

} // namespace
} // namespace briscola::test
