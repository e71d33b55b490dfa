/*
 * Tests four boxes laid over the table: the wait for opponents, the claim of a forfeit, the game's
 * info with the last trick, and the partner's cards. Each test puts a box on the stage, taps or
 * lets simulated time pass, and checks texts, positions and callbacks. Card sizes come from shared
 * settings that the fixture sets before each test, and the boxes place the cards they are handed,
 * so the tests also check that closing a box lets go of them.
 */
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"
#include "Mobile/Viewer/Table/Overlays/sprMostraInfoGameMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Boxes : public ScreenTest {
protected:
    Boxes() { setCardHeight(160); }

    static void setCardHeight(double height) {
        // Width follows height at 55 to 88, so the usual height of 160 gives cards 100 wide.
        mobSettings().realCartaH = height;
        mobSettings().realCartaW = height * 55 / 88;
    }

    static std::vector<Ptr<carta>> cardsOf(std::initializer_list<Seat> seats) {
        std::vector<Ptr<carta>> cards;
        for (const Seat seat : seats)
            cards.push_back(make<carta>(Card{static_cast<Suit>('d'), seat}, "N", seat));
        return cards;
    }

    static Ptr<sprMostraInfoGameMob> openInfo(const std::vector<Ptr<carta>>& trick, Seat own, int players) {
        auto panel = stage().add<sprMostraInfoGameMob>();
        // The scores are passed own side first: 12 and 70 appear in the own line, 31 and 50 in the
        // opponent's.
        panel->mostra(trick, own, players, 12, 31, "2 su 3", std::array{70}, std::array{50});
        return panel;
    }

    int calls = 0;
};

TEST_F(Boxes, TheWaitingDotsCycleAndStartAfreshAndTheButtonHidesTheBoxBeforeItQuits) {
    const auto box = stage().add<FormWaitUsers>();
    // Adds 1 when the box is already hidden and 100 when it is not, so a total of 1 proves a
    // single call made after hiding.
    const auto quit = [&] { calls += box->visible() ? 100 : 1; };
    const auto message = [] { return shownTexts().at(0); };
    EXPECT_THAT(shownTexts(), IsEmpty());

    box->show(quit);
    // Five states of 200 ms each make a cycle of one second, after which the dots start again from
    // none.
    for (const std::string dots : {"", ".", "..", "...", "....", "", "."}) {
        EXPECT_EQ(message(), std::string(dots).append("In attesa di avversari").append(dots));
        advance(200ms);
    }
    // The loop leaves the box in the middle of a cycle, so the bare message shows that a second
    // call resets the dots.
    box->show(quit);
    EXPECT_EQ(message(), "In attesa di avversari");

    tapText("Lascia Partita");
    advance(1s);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(shownTexts(), IsEmpty());
}

TEST_F(Boxes, TheForfeitCanBeClaimedAfterThirtySecondsAndNotBefore) {
    const auto box = stage().add<sprVittoriaTavolinoMob>([this] { ++calls; });
    EXPECT_EQ(box->buttonvinci->position(), (Point{175, 711 - 5 - 233}));
    EXPECT_TRUE(shows("countdown: 30"));

    // One millisecond short of thirty seconds the button is still off, and the tap on it must not
    // be saved up for later.
    advance(29999ms);
    tap(*box->buttonvinci);
    EXPECT_TRUE(shows("countdown: 1"));
    EXPECT_FALSE(box->buttonvinci->enabled());
    EXPECT_EQ(calls, 0);

    advance(1ms);
    tap(*box->buttonvinci);
    EXPECT_FALSE(shows("Secondi rimanenti"));
    EXPECT_TRUE(box->buttonvinci->enabled());
    // One call in total: the early tap was dropped and the late one counted.
    EXPECT_EQ(calls, 1);
}

TEST_F(Boxes, InLandscapeTheClaimButtonStaysBelowTheText) {
    rotate();
    const auto box = stage().add<sprVittoriaTavolinoMob>([] {});
    EXPECT_GT(box->buttonvinci->y(), findText("Secondi rimanenti")->textBottom());
    EXPECT_GT(box->buttonvinci->getheight(), 100);
}

TEST_F(Boxes, TheInfoPanelListsTheScoresAndClosesOnAnyTapButOnItsOwnersButtons) {
    const auto panel = openInfo({}, 1, 2);
    EXPECT_THAT(shownTexts(), ElementsAre("Info Partita", "Vittoria: 2 su 3", "Punteggio avversario: 31 - 50",
                                          "Mio punteggio: 12 - 70", "Ultima presa"));
    // The box is 430 high and centred in a stage of 1280, which puts its top at 425.
    EXPECT_EQ(panel->_box->position(), (Point{72, (1280 - 430) / 2.0}));

    // A button that the owner adds to the panel must get its tap without closing the panel behind
    // it.
    const auto button = panel->add<ButtonOption>(100, 100, "", 10);
    button->moveTo(400, 600);
    tap(*button);
    EXPECT_TRUE(panel->visible());
    panel->removeFromParent();

    const Point veil{5, 5};
    const Point middle{360, 640};
    for (const bool onVeil : {true, false}) {
        const auto trick = cardsOf({1, 2});
        const auto opened = openInfo(trick, 1, 2);
        tap(onVeil ? veil : middle);
        EXPECT_FALSE(opened->visible());
        // Closing has to detach the cards, not just hide them along with the panel.
        EXPECT_EQ(trick[0]->parent(), nullptr);
    }
}

TEST_F(Boxes, TheLastTrickLiesAsThePlayersSitInCardsOfOneSize) {
    const auto pair = cardsOf({2, 1});
    const double top = openInfo(pair, 2, 2)->_lblUltimaPresa->textBottom() + 15;
    // Two rows share what is left of the 430 below the caption and its gap of 15. Row 0.5 is
    // halfway between them.
    const double height = (430 - top) / 2;
    const auto expectAt = [&](const carta& card, double x, double row) {
        SCOPED_TRACE(card.giocatore);
        EXPECT_EQ(card.position(), (Point{x, top + row * height}));
        EXPECT_NEAR(card.height(), height, 1);
    };
    expectAt(*pair[0], 15, 1);
    expectAt(*pair[1], 15, 0);

    // The own seat 3 lies at the bottom, then 4 on the right, 1 at the top and 2 on the left. The
    // place follows from the seat relative to the own one, not from the order of play.
    const auto cross = cardsOf({3, 4, 1, 2});
    EXPECT_NEAR(openInfo(cross, 3, 4)->getMyH(), top + height + 160 + 5, 1);
    expectAt(*cross[0], 115, 1);
    expectAt(*cross[1], 230, 0.5);
    expectAt(*cross[2], 115, 0);
    expectAt(*cross[3], 15, 0.5);
}

TEST_F(Boxes, ThePartnersUnplayedCardsCloseUpAndTheMarkPutsThemAway) {
    const auto hand = cardsOf({1, 2, 3});
    hand[0]->usata = true;
    // A hidden card that is still unplayed must be made visible by the box; only the used one is
    // left out.
    hand[2]->setVisible(false);
    const auto box = stage().add<sprCarteCompagnoMob>();
    box->setY(30);
    box->mostra(hand);
    EXPECT_THAT(shown<carta>(), ElementsAre(hand[1].get(), hand[2].get()));
    // The two cards lie 110 apart, 10 more than their width of 100, with no gap for the played
    // card.
    EXPECT_EQ(hand[1]->position(), (Point{190, 50}));
    EXPECT_EQ(hand[2]->position(), (Point{300, 50}));

    const Point closeMark{695, 30};
    tap(closeMark);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(hand[1]->parent(), nullptr);

    const auto empty = stage().add<sprCarteCompagnoMob>();
    empty->setY(30);
    empty->mostra({});
    tap(closeMark);
    // With no cards the caption stays, and a tap on the same spot does not put the box away.
    EXPECT_THAT(shownTexts(), ElementsAre("carte compagno"));
}

} // namespace
} // namespace briscola::test
