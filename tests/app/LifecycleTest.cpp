/*
 * Exercises the app around its screens: the back key, trips to the background and the periodic
 * refresh of the user record. Absence is simulated by moving the clock directly between the
 * deactivated and activated signals, while advance is used where timers have to run. Results are
 * read from the current screen, the shared settings and the requests sent, so a count is
 * meaningful just for the span since the log was last cleared.
 */
#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Application.h"
#include "Utils/PubSettings.h"
#include "support/world/AppTest.h"

namespace briscola::test {
namespace {

constexpr std::string_view kExitQuestion = "Vuoi uscire dall'applicazione?";

class Lifecycle : public AppTest {
protected:
    void stayAway(Millis absence) {
        application().deactivated.notify();
        EXPECT_TRUE(mobSettings().appInBack);
        // Jumps the clock instead of advancing it, so the absence passes without the timers' work
        // in between.
        clock.setNow(now() + absence);
        application().activated.notify();
        EXPECT_FALSE(mobSettings().appInBack);
    }

    /// Lets `hours` of the refresh timer's ticks pass, without the polls in between.
    int refreshesAfter(std::chrono::hours hours) {
        network.forgetSent();
        // Jumps to an hour before the end and runs that last hour for real, so that the timer
        // ticks at the new time. For 24 hours it skips 23 and advances 1.
        clock.setNow(now() + hours - 1h);
        advance(1h);
        return network.count("checkuser");
    }
};

TEST_F(Lifecycle, BackAsksBeforeQuittingAndASecondPressQuits) {
    // Without the reply the start screen stays, so the question is first asked before a home
    // screen exists.
    network.hold("ping");
    launch({.arguments = {"quorvali_debug=1"}});
    pressBack();
    tapText("No");
    EXPECT_EQ(screen(), E_TAB::E_MAIN);

    pressBack();
    // The home screen now comes up while the question is open; the question has to stay
    // answerable, even after a rotation.
    network.release("ping");
    waitFor(homeExists, "the home screen");
    rotate();
    tapText("No");
    EXPECT_FALSE(shows(kExitQuestion)) << "the question stayed above the home screen";
    application().pressKey(KeyEvent::kMenu);
    EXPECT_FALSE(host.hasQuit);

    pressBack();
    EXPECT_EQ(screen(), E_TAB::E_MAIN_EXIT);
    // With the question showing, back counts as a yes.
    pressBack();
    EXPECT_TRUE(host.hasQuit);

    reachHome();
    pressBack();
    tapText("Si");
    EXPECT_TRUE(host.hasQuit);
}

TEST_F(Lifecycle, BackClosesEachScreenOntoTheOneBeneathIt) {
    struct Case {
        std::vector<const char*> taps;
        /// From the screen that the taps open down to the home screen.
        std::vector<E_TAB> screens;
    };
    using enum E_TAB;
    // Each list of screens is the number of presses needed. Switching between all players and
    // friends stays within one ladder and so costs a single press, whereas the partial ladder lies
    // on the detail screen, which lies on the first championship screen, and costs three.
    const std::vector<Case> cases{
        {{"Gioca 1v1"}, {E_OPZIONI_PARTITA}},
        {{"Gioca 2v2", "Gioca Subito"}, {E_CAMPO_GIOCO}},
        {{"Classifica"}, {E_CLASSIFICA}},
        {{"Classifica", "Tutti"}, {E_CLASSIFICA}},
        {{"Classifica", "Tutti", "Amici"}, {E_CLASSIFICA}},
        {{"Campionato", "Palmares"}, {E_CAMPIONATO_HISTORY, E_CAMPIONATO_HP}},
        {{"Campionato", "Entra", "Classifica parziale"}, {E_CAMPIONATO_LADDER_RUN, E_CAMPIONATO_DETT, E_CAMPIONATO_HP}},
        {{"Campionato", "Entra", "Gioca Subito"}, {E_CAMPO_GIOCO_CAMP, E_CAMPIONATO_DETT, E_CAMPIONATO_HP}},
    };
    const auto expectWayBack = [this](const Case& each) {
        SCOPED_TRACE(each.taps.back());
        for (const char* text : each.taps) {
            tapText(text);
            advance(2s);
        }
        for (const E_TAB expected : each.screens) {
            EXPECT_EQ(screen(), expected);
            // Keeps a screen from passing for the home screen one press too early.
            EXPECT_FALSE(atHome());
            pressBack();
            advance(2s);
        }
        EXPECT_EQ(screen(), E_MAIN);
        EXPECT_TRUE(atHome());
    };

    clock.setNow(fromLocalDate({2024, 3, 6, 13, 5}));
    reachHome();
    for (const Case& each : cases)
        expectWayBack(each);
    // At this time the same button opens the ladder directly, one press from home.
    clock.setNow(fromLocalDate({2024, 3, 9, 10}));
    expectWayBack({{"Campionato"}, {E_CAMPIONATO_LADDER}});
    // No press in any of the cases went past the home screen.
    EXPECT_FALSE(host.hasQuit);
}

TEST_F(Lifecycle, OnlyOnIosDoesMoreThanAMinuteAwayInAllStopTheGame) {
    for (const std::string platform : {"IOS", "AND"}) {
        reachHome("Anna", {.platform = platform});
        // Absence before the game must not count: together with the two half minutes below it
        // would be far over the limit.
        stayAway(10min);
        askForQuickMatch();
        waitForText("In attesa di avversari");
        // Absences add up, and the limit itself is still allowed: 30 s and 30 s make exactly one
        // minute, and the last millisecond goes over it.
        stayAway(30s);
        stayAway(30s);
        // An activation with no deactivation before it must add nothing to the total.
        application().activated.notify();
        EXPECT_FALSE(shows("tempo massimo di inattività"));
        stayAway(1ms);
        EXPECT_EQ(shows("tempo massimo di inattività"), platform == "IOS");
    }
}

TEST_F(Lifecycle, TheUserRecordIsRefreshedOnceMoreThanADayHasPassed) {
    reachHome();
    const Value token = network.last("checkuser")["access_token"];
    // Changes the record on the server alone, so the app can learn of the three gloves just by a
    // refresh.
    world.server().editPlayer(pubSettings().pid, [](server::Player& player) { player.gloves = 3; });
    // Exactly 24 hours is not yet more than a day; the next hour brings the request.
    EXPECT_EQ(refreshesAfter(24h), 0);
    EXPECT_EQ(refreshesAfter(1h), 1);
    // Compares the whole set of variables, so an extra or missing one fails too. The token is the
    // one used at sign-in.
    EXPECT_EQ(network.last("checkuser").variables, (Variables{{"storeprocedure", "checkuser"},
                                                              {"email", ""},
                                                              {"name", "Anna Rossi"},
                                                              {"fbid", pubSettings().pid},
                                                              {"access_token", token}}));
    EXPECT_EQ(pubSettings().numgloves, 3);

    // A lone glove count is no usable record, so the 99 is dropped and the 3 stays.
    network.answer("checkuser", {{"numgloves", 99}});
    EXPECT_EQ(refreshesAfter(25h), 1);
    EXPECT_EQ(pubSettings().numgloves, 3);
    EXPECT_EQ(refreshesAfter(24h), 0) << "a failed refresh waits another day";
    EXPECT_TRUE(atHome());
}

TEST_F(Lifecycle, AGuestsRefreshNeedsNoToken) {
    reachHomeAsGuest();
    world.server().editPlayer(pubSettings().pid, [](server::Player& player) { player.deck = "P"; });
    EXPECT_EQ(refreshesAfter(25h), 1);
    // The variable is absent altogether, unlike the email above, which is sent empty.
    EXPECT_FALSE(network.last("checkuser")["access_token"].present());
    EXPECT_EQ(pubSettings().tipomazzo, "P");
    EXPECT_TRUE(mobSettings().isGhostUser);
}

} // namespace
} // namespace briscola::test
