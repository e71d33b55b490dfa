/*
 * Plays parts of games through taps and simulated time, and checks what the table shows, sends and
 * sounds. Most tests rig the game with startGame, bring it to a turn or trick with the driver, and
 * then compare the shown cards, badges and texts with the requests sent or the server's record.
 * Time moves on when a test advances it, so limits such as the turn's 20 seconds can be measured
 * exactly.
 */
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"
#include "TableFixture.h"

namespace briscola::test {
namespace {

using testing::Contains;
using testing::IsEmpty;

class TablePlay : public TableFixture {
protected:
    int movesSent() const { return network.count("INSERTMOVEGAME"); }

    /// Leaves the coming turn to the timer, and gives how long that took.
    Millis timeOfAutomaticPlay() {
        EXPECT_TRUE(driver.waitForOwnTurn());
        const Millis start = elapsed();
        advanceUntil([] { return !TableDriver::ownTurn(); });
        // Rounded to seconds, so that the steps in which the time advances don't show in the
        // result.
        return std::chrono::round<std::chrono::seconds>(elapsed() - start);
    }

    static std::vector<carta*> framedCards() {
        auto cards = shown<carta>();
        // A card counts as framed when something is drawn on the card itself, so those with an
        // empty drawing are dropped.
        std::erase_if(cards, [](const carta* card) { return card->drawing().empty(); });
        return cards;
    }
};

TEST_F(TablePlay, WhileItWaitsItShowsWhoHasSatDownAndNoCard) {
    sitDown(4, 2);
    advance(5s);
    // Bruno sits at seat 1 and the device at seat 2, which makes him relative seat (1 - 2 + 4) % 4
    // = 3. The badge shows the first name alone.
    EXPECT_EQ(badge(3).nome, "Bruno");
    EXPECT_TRUE(mobSettings().gameRunning);

    // The deck has come by now, and a layout must not give it away.
    turnDevice();
    EXPECT_THAT(shown<carta>(), IsEmpty());
    EXPECT_TRUE(shows("In attesa di avversari"));

    fillTable();
    // 40 cards less three for each of four players leave 28, with the trump counted in.
    ASSERT_TRUE(waitFor("28 Carte"));
    EXPECT_FALSE(shows("In attesa di avversari"));
    // This is the player at seat 4, opposite the device, and not the next one round the table.
    EXPECT_EQ(deals.at(0).avv1name, "Elena Gallo");
}

TEST_F(TablePlay, NoFaceIsDecodedWhileThePlayerWaitsToSeeIt) {
    startGame(2, 1, 1);
    // The two repaints and the pause between them let the first deal's decoding finish before the
    // jobs are counted. The cards that turn up in the next two tricks must then add none.
    repaint();
    advance(5s);
    repaint();
    const int pixelJobs = Image::pixelJobs();
    playUpToTrick(3);
    repaint();
    EXPECT_EQ(Image::pixelJobs(), pixelJobs);
}

TEST_F(TablePlay, OnlyTheOwnTurnTakesACardAndOnlyOne) {
    startGame(2, 1, 2);
    // The point lies on the first own card, which covers about 6 to 178 across and 839 to 1115
    // down, so it is the turn that refuses the tap and not an empty spot.
    tap({100, 1000});
    EXPECT_EQ(movesSent(), 0);
    EXPECT_TRUE(badge(1).highlighted());

    ASSERT_TRUE(driver.waitForOwnTurn());
    // Fetched once, so the last tap goes to the card that has already moved to the middle.
    const auto cards = TableDriver::playableCards();
    tap(*cards.at(2));
    tap(*cards.at(0));
    tap(*cards.at(2));
    ASSERT_EQ(movesSent(), 1);
    EXPECT_EQ(network.last("INSERTMOVEGAME")["MOVE"], cards[2]->nome);
    EXPECT_EQ(cards[2]->position(), (Point{273, 562}));
}

TEST_F(TablePlay, TheTurnLightGoesRoundTheTable) {
    startGame(4, 2, 2);
    // Seat 4 is relative seat 2 as seen from seat 2. Its stalling holds the light there while the
    // badges are checked.
    playerAt(4).stalling = true;
    driver.playFirstCard();
    ASSERT_TRUE(advanceUntil([] { return badge(1).highlighted(); }));
    ASSERT_TRUE(advanceUntil([] { return badge(2).highlighted(); }));
    EXPECT_FALSE(badge(0).highlighted() || badge(1).highlighted() || badge(3).highlighted());
}

TEST_F(TablePlay, ADrawnCardIsFramedForThreeSeconds) {
    startGame(2, 1, 1);
    driver.playFirstCard();
    // 40 cards less 6 dealt leave 34, and the two drawn after the first trick leave 32.
    ASSERT_TRUE(waitFor("32 Carte"));
    ASSERT_EQ(framedCards().size(), 1);
    advance(2900ms);
    EXPECT_EQ(framedCards().size(), 1);
    advance(100ms);
    EXPECT_THAT(framedCards(), IsEmpty());
}

TEST_F(TablePlay, TheTimerTakesOverUntilThePlayerComesBack) {
    startGame(2, 1, 1);
    // Read before the time runs out, because the automatic move is expected to be the first
    // playable card.
    const std::string first = TableDriver::playableCards().at(0)->nome;
    EXPECT_EQ(timeOfAutomaticPlay(), 20s);
    EXPECT_EQ(network.last("INSERTMOVEGAME")["MOVE"], first);
    EXPECT_EQ(speaker.timesPlayed("timer.mp3"), 2);
    EXPECT_EQ(timeOfAutomaticPlay(), 2s);

    // The veil takes this tap, and the turn then runs its full time.
    ASSERT_TRUE(driver.waitForOwnTurn());
    driver.playFirstCard();
    EXPECT_FALSE(shows("Torna a giocare"));
    EXPECT_EQ(timeOfAutomaticPlay(), 20s);

    // Where there was no table before the rotation.
    turnDevice();
    // 1000 lies beyond the 720 of the portrait width, so the tap counts only if the veil has grown
    // with the table.
    tap({1000, 300});
    EXPECT_FALSE(shows("Torna a giocare"));
    ASSERT_TRUE(driver.playToTheEnd());
    EXPECT_EQ(network.count("UPDATETIMER"), 0);
}

TEST_F(TablePlay, ThePartnersHandShowsOnceTheStockIsGoneEvenWithTheTrumpInIt) {
    // Seat 3 draws the trump when seat 4 takes the seventh trick.
    Deck deck = orderedDeck();
    // Plays the hand out in advance, everybody with the first sorted card, until 28 cards are
    // played and the stock is gone. It holds the deck by reference, so each call follows the
    // latest shuffle.
    const auto partnerAfterLastDraw = [&deck] {
        server::Hand hand(deck, 4, 1);
        while (hand.played() < stockSize(4))
            hand.play({hand.turn(), players::firstSortedCard(hand)});
        return hand.cardsOf(3);
    };
    // The last card of the deck is the trump. After a trick won by seat 4 the draw goes 4, 1, 2,
    // 3, so the partner gets it.
    while (std::ranges::count(partnerAfterLastDraw(), deck.back()) == 0)
        deck = world.server().random.shuffledDeck();
    world.server().random.rigDeck(deck);
    // Must be the leader that the hand above was played with, or the partner would end up with
    // other cards.
    world.server().random.rigLeader(1);
    sitDown(4, 1);
    fillTable();

    ASSERT_TRUE(driver.playUntil([] { return shows("carte compagno"); }));
    EXPECT_GE(movesSent(), 7);
    turnDevice();
    for (const Card& card : partnerAfterLastDraw())
        EXPECT_THAT(shownCodes(), Contains(card.code()));
    EXPECT_EQ(shown<sprCarteCompagnoMob>().at(0)->position(), (Point{240, 30}));
    turnDevice();
    EXPECT_LT(shown<sprCarteCompagnoMob>().at(0)->children().back()->stageBounds().center().x, 720) << "close mark";

    // Each of the two turns took 500 ms, so the panel has been up for about 6.5 s at the next
    // check and 7.1 s at the last.
    advance(5500ms);
    EXPECT_TRUE(shows("carte compagno"));
    advance(600ms);
    EXPECT_FALSE(shows("carte compagno"));
}

TEST_F(TablePlay, TheInfoPanelShowsTheLastTrickAndSwitchesTheSound) {
    mobSettings().guantoGiocato = true;
    startGame(2, 1, 1, {1, 1}, 2);
    playUpToTrick(2);
    const auto firstTrick = world.server().hand(storedGame().id, 1).moves;
    // Looked up at each call, since the panel that holds the button is not open yet.
    const auto soundButton = [] { return shown<ButtonOption>().at(1); };

    // The own badge's glove reaches over the corner of the button.
    const Rect info = shown<ButtonOption>().at(0)->stageBounds();
    tap({info.right() - 5, info.bottom() - 5});
    ASSERT_TRUE(shows("Info Partita"));
    EXPECT_TRUE(shows("Vittoria: 2 su 3"));
    // Cards are two characters each with one between them, so the trick's second card starts at 3.
    EXPECT_THAT(shownCodes(), testing::IsSupersetOf({firstTrick.substr(0, 2), firstTrick.substr(3, 2)}));
    tap(*soundButton());
    tapText("Info Partita");
    driver.playFirstCard();
    // Still the one from the first trick: the card just played made no sound.
    EXPECT_EQ(speaker.timesPlayed("tiracarta.mp3"), 1);

    // Opening the panel turns the sound on again, with nothing decoded again.
    ASSERT_TRUE(driver.waitForOwnTurn());
    const auto decoded = speaker.decoded.size();
    openInfoPanel();
    tapText("Info Partita");
    driver.playFirstCard();
    EXPECT_EQ(speaker.timesPlayed("tiracarta.mp3"), 2);
    advance(1s);
    EXPECT_EQ(speaker.decoded.size(), decoded);
}

TEST_F(TablePlay, APhraseFromTheChatButtonReachesTheOthersAndCoversTheOwnGlove) {
    mobSettings().guantoGiocato = true;
    startGame(4, 1, 1);
    tap(*shown<ButtonOption>().at(1));
    tapText("Yuppie!");
    ASSERT_TRUE(waitFor("Yuppie!"));
    // The last child is drawn on top, so the phrase has to come after the glove.
    EXPECT_EQ(badge(0).children().back().get(), findText("Yuppie!")->parent());
    EXPECT_TRUE(advanceUntil([this] { return !playerAt(2).chat().empty(); }));
}

TEST_F(TablePlay, AHiddenTablePlaysOnAndNothingRepaintsWhileNothingChanges) {
    startGame(4, 1, 2);
    playerAt(2).stalling = true;
    advance(5s);
    // Clears the request left by the opening. With the leader stalling, the next 65 s bring no
    // change to paint.
    takeRepaintRequest();
    advance(65s);
    EXPECT_FALSE(takeRepaintRequest());

    table->renderobject(false);
    EXPECT_THAT(shown<carta>(), IsEmpty());
    playerAt(2).stalling = false;
    // Time for seats 2, 3 and 4 to play unseen, and short of the 20 s after which the timer would
    // play the own card.
    advance(10s);
    table->renderobject(true);
    EXPECT_TRUE(TableDriver::ownTurn());
}

} // namespace
} // namespace briscola::test
