/*
 * Holds a reply back, sends the player to another screen and lets the reply in afterwards, then
 * checks which screen has won and how many steps lead home. The hold has to be set before the tap
 * that sends the request, and the release has to follow the detour, or the reply would simply
 * arrive in time. The helpers share this rhythm, with 200 ms after each tap or release for its
 * effects to settle.
 */
#include "Mobile/Viewer/Table/TableCards.h"
#include "support/world/AppTest.h"

namespace briscola::test {
namespace {

/// The player gives up waiting for a reply and goes elsewhere, and then it comes. A playing window is open.
class LateReplies : public AppTest {
protected:
    LateReplies() {
        // The date decides what the championship button opens: with 9 March 2024 at 10:00,
        // LifecycleTest gets a ladder from it instead.
        clock.setNow(fromLocalDate({2024, 3, 6, 13, 5}));
        reachHome();
    }

    void choose(const std::vector<std::string_view>& texts) {
        for (const std::string_view text : texts) {
            tapText(text);
            advance(200ms);
        }
    }

    void backOut(int times) {
        for (; times > 0; --times)
            pressBack();
    }

    void letThrough(const std::string& request) {
        network.release(request);
        advance(200ms);
    }

    void leaveTheTable() {
        // Exactly one table has to exist before and none after; a second one opened by the late
        // reply would fail here.
        ASSERT_EQ(shown<TableCards>().size(), 1);
        choose({"Lascia Partita"});
        ASSERT_TRUE(shown<TableCards>().empty()) << "something covers the table";
    }

    void askForAChampionshipSeatAndGoHome() {
        network.hold("entra1v1campionato");
        choose({"Campionato", "Entra", "Gioca Subito"});
        // One press for the championship's detail screen and one for its first screen.
        backOut(2);
    }
};

TEST_F(LateReplies, AQuickMatchClosesWhatWasOpenedMeanwhile) {
    using Texts = std::vector<std::string_view>;
    for (const Texts& elsewhere : {Texts{"Classifica"}, Texts{"Campionato", "Entra", "Classifica parziale"}}) {
        network.hold("entra1v1");
        askForQuickMatch();
        backOut(1);
        choose(elsewhere);
        letThrough("entra1v1");
        leaveTheTable();
        // No back press is needed after the table, so the screens opened meanwhile were closed
        // when it came.
        EXPECT_TRUE(atHome()) << elsewhere.front();
    }
}

TEST_F(LateReplies, AChampionshipTableDoesNotOpenBeneathALadder) {
    askForAChampionshipSeatAndGoHome();
    choose({"Classifica"});
    letThrough("entra1v1campionato");
    leaveTheTable();
    // The two presses are for the detail and first championship screens; a ladder left over would
    // need a third.
    backOut(2);
    EXPECT_TRUE(atHome());
}

TEST_F(LateReplies, AChampionshipSeatIsGivenBackFromAnotherTable) {
    askForAChampionshipSeatAndGoHome();
    choose({"Gioca 1v1", "Gioca Subito"});
    letThrough("entra1v1campionato");
    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO);
    // The server must hold no championship game, which shows that the late seat was returned and
    // not just ignored.
    EXPECT_EQ(world.server().number("SELECT COUNT(*) FROM games WHERE championship <> 0"), 0);
    leaveTheTable();
}

TEST_F(LateReplies, TheChampionshipDoesNotOpenOnceThePlayerIsAtATable) {
    network.hold("entra1v1");
    network.hold("getCampCurr");
    askForQuickMatch();
    backOut(1);
    choose({"Campionato"});
    // The table's reply goes first, so that the championship's reply finds the player already
    // seated.
    letThrough("entra1v1");
    letThrough("getCampCurr");
    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO);
    leaveTheTable();
    EXPECT_TRUE(atHome());
}

TEST_F(LateReplies, BackActsOnAScreenThatHasOpenedBeneathTheExitQuestion) {
    network.hold("getCampCurr");
    choose({"Campionato"});
    backOut(1);
    letThrough("getCampCurr");
    choose({"No"});
    // One press must now close the championship and not raise the question again.
    backOut(1);
    EXPECT_TRUE(atHome());
}

} // namespace
} // namespace briscola::test
