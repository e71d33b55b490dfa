/*
 * Runs two tests at each of a list of moments in a four-seat game. SetUp seats the device, fills
 * the table unless it should still be waiting, and lets playOn drive the game to the moment in
 * GetParam(). One test then turns the device and plays on to a stored win; the other destroys the
 * table, calls into it again and expects silence. A new moment needs a way to reach it in playOn,
 * and its value and its name at the same index in the two lists at the end.
 */
#include "Mobile/Viewer/Table/TableCards.h"
#include "TableFixture.h"

namespace briscola::test {
namespace {

using testing::IsEmpty;

enum class Moment {
    Waiting,
    OwnTurn,
    StoringTheMove,
    OthersTurn,
    TrickPause,
    AutomaticPlay,
    ChatPicker,
    PartnersHand,
    BetweenHands,
    ForfeitBox,
    EndScreen,
};

/// Stops a game of 2 vs 2 at some moment.
class EveryPhase : public TableFixture, public testing::WithParamInterface<Moment> {
protected:
    void SetUp() override {
        // The first hand is drawn, so a second one follows and BetweenHands has a gap to stop in.
        // Team 1 wins that second hand, which the stored winner is checked against.
        world.server().random.rigGame(4, 1, {players::kDrawn, 1});
        sitDown(4, 1);
        advance(3s);
        if (GetParam() != Moment::Waiting) {
            fillTable();
            ASSERT_TRUE(driver.waitForOwnTurn());
            ASSERT_TRUE(playOn());
        }
    }

    bool playOn() {
        // The device leads, so its three cards and the trump make 4 faces both before and after
        // its own play. One more player makes it 5, all three make it 7.
        const auto facesShown = [](std::size_t count) { return [count] { return shownCodes().size() == count; }; };
        switch (GetParam()) {
        case Moment::StoringTheMove:
            return driver.playUntil([this] { return network.count("INSERTMOVEGAME") == 1; });
        case Moment::OthersTurn:
            return driver.playUntil(facesShown(5));
        case Moment::TrickPause:
            return driver.playUntil(facesShown(7));
        case Moment::AutomaticPlay:
            return waitFor("Torna a giocare");
        case Moment::ChatPicker:
            tap(*shown<ButtonOption>().at(1));
            return shows("Chiudi");
        case Moment::PartnersHand:
            return driver.playUntil([] { return shows("carte compagno"); });
        case Moment::BetweenHands:
            return driver.playUntil(facesShown(0));
        case Moment::ForfeitBox:
            playerAt(2).silent = true;
            return driver.playUntil([] { return shows("Dichiara vittoria"); });
        case Moment::EndScreen:
            return driver.playToTheEnd();
        // OwnTurn needs nothing more, as SetUp has already waited for it.
        default:
            return true;
        }
    }
};

TEST_P(EveryPhase, ARotationLaysTheTableOutAndTheGameGoesOn) {
    turnDevice();
    // The badge keeps its portrait size of 129.06: 1280 - 129.06 - 3 = 1147.94, cut to 1147.
    EXPECT_EQ(badge(0).position(), (Point{1147, 427}));
    for (const auto& card : shown<TableCards>().at(0)->children()) {
        // The longer side is the card's height, whether the card lies upright or turned.
        const Rect picture = dynamic_cast<carta&>(*card).children().back()->stageBounds();
        EXPECT_EQ(std::max(picture.width, picture.height), 149);
        EXPECT_LE(picture.bottom(), 560);
    }

    // Undoes what would hold the game up: empty seats, a silent player, an open picker.
    if (GetParam() == Moment::Waiting)
        fillTable();
    else if (GetParam() == Moment::ForfeitBox)
        playerAt(2).silent = false;
    else if (GetParam() == Moment::ChatPicker)
        tapText("Chiudi");
    ASSERT_TRUE(driver.playToTheEnd());
    EXPECT_EQ(storedGame().winner, 1);
    tapText("Torna al menù principale");
    EXPECT_EQ(exits.size(), 1);
}

TEST_P(EveryPhase, NothingOutlivesTheTeardown) {
    table->onStage_OrientationChange();
    table->destroy();
    // Drops what was sent up to the teardown, so that the check below counts later requests alone.
    network.forgetSent();

    table->destroy();
    table->onStage_OrientationChange();
    table->onexitgame();
    table->tempoInattivitaSuperato();
    table->renderobject(true);
    advance(1s);
    takeRepaintRequest();
    advance(2min);

    EXPECT_THAT(network.sent(), IsEmpty());
    EXPECT_THAT(exits, IsEmpty());
    EXPECT_THAT(container->children(), IsEmpty());
    EXPECT_THAT(shownTexts(), IsEmpty());
    EXPECT_FALSE(takeRepaintRequest());
}

std::string nameOf(const testing::TestParamInfo<Moment>& info) {
    return std::array{"Waiting",    "OwnTurn",      "StoringTheMove", "OthersTurn", "TrickPause", "AutomaticPlay",
                      "ChatPicker", "PartnersHand", "BetweenHands",   "ForfeitBox", "EndScreen"}
        .at(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryPhase,
                         testing::Values(Moment::Waiting, Moment::OwnTurn, Moment::StoringTheMove, Moment::OthersTurn,
                                         Moment::TrickPause, Moment::AutomaticPlay, Moment::ChatPicker,
                                         Moment::PartnersHand, Moment::BetweenHands, Moment::ForfeitBox,
                                         Moment::EndScreen),
                         nameOf);

} // namespace
} // namespace briscola::test
