/*
 * Plays through a championship week with the whole app, a simulated server and a clock that the
 * tests move by hand. The screens and buttons on offer depend on the clock: entry during the week,
 * play within an hourly window, the final ranking on Saturday and nothing but past results on
 * Sunday. Since the server keeps its state, the steps inside a test build on each other and cannot
 * be reordered.
 */
#include "ChampionshipTest.h"
#include "Utils/PubSettings.h"
#include "support/device/TableDriver.h"
#include "support/world/AppTest.h"

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

/// The whole app in the week of Monday 4 March 2024; it starts on Wednesday at noon, an hour before a window opens.
struct ChampionshipWeek : AppTest {
    // Year and month are fixed, so the day alone picks the weekday: 6 is Wednesday, 8 Friday, 9
    // Saturday, 10 Sunday and 11 the next Monday.
    void jumpTo(int day, int hour, int minute = 0) { clock.setNow(fromLocalDate({2024, 3, day, hour, minute})); }

    void choose(std::string_view text) {
        tapText(text);
        // Gives the reply and the change of screen time to happen before the next check.
        advance(200ms);
    }

    /// Also turns the device first, which must not change where Back leads.
    void backTo(E_TAB wanted) {
        rotate();
        advance(1500ms);
        pressBack();
        advance(200ms);
        EXPECT_EQ(screen(), wanted);
        // The home screen has to be usable exactly when it is the current tab, and must not be so
        // behind another screen.
        EXPECT_EQ(atHome(), wanted == E_TAB::E_MAIN);
    }

    void reachOpenWindow(LaunchOptions options = {}) {
        // The clock is set before the app starts, so that it never sees the closed window.
        jumpTo(6, 13, 5);
        reachHome("Anna Rossi", std::move(options));
        choose("Campionato");
        choose("Entra");
    }

    TableDriver table{*this};
};

TEST_F(ChampionshipWeek, FromAClosedWindowToPointsInTheGeneralLadder) {
    reachHome();
    auto& bruno = world.addAccount("Bruno");
    // A wrong limit is planted on purpose: opening the championship has to replace it with the
    // server's.
    pubSettings().numgamesmax_camp = "1";
    choose("Campionato");
    EXPECT_EQ(pubSettings().numgamesmax_camp, "50");
    choose("Entra");
    EXPECT_THAT(shownTexts(), IsSupersetOf({"Punti: 0", "Partecipanti: 1", "Termina Ven 8 Mar 2024 ore 22:00"}));
    choose("Gioca Subito");
    EXPECT_TRUE(shows("oggi alle 13"));
    choose("Chiudi");

    // Five minutes into the window announced as "oggi alle 13", the same button now leads to a
    // table.
    jumpTo(6, 13, 5);
    world.server().random.rigGame(2, 1, {1});
    choose("Gioca Subito");
    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO_CAMP);
    // Bruno takes the second seat at the table where the player is already waiting.
    ASSERT_TRUE(bruno.championshipMatch());
    ASSERT_TRUE(table.playToTheEnd());
    choose("Torna al menù Campionato");
    waitForText("Punti: 2");
    EXPECT_TRUE(shows("Partite Giocate: 1/50"));
    EXPECT_FALSE(mobSettings().gameRunning);

    choose("Classifica parziale");
    EXPECT_THAT(rows(), ElementsAre("1 cup 2 Anna Rossi", "2 cup 0 Bruno"));
    backTo(E_TAB::E_CAMPIONATO_DETT);
    EXPECT_TRUE(shows("Partecipanti: 2"));

    // One minute after the end shown earlier, Friday at 22:00.
    jumpTo(8, 22, 1);
    waitForText("Terminato Ven");
    backTo(E_TAB::E_CAMPIONATO_HP);
    backTo(E_TAB::E_MAIN);
    choose("Campionato");
    EXPECT_TRUE(shows("E' in corso il calcolo"));
    // The box has to be answered before the home screen takes the next tap.
    choose("Riprova");

    jumpTo(9, 10);
    choose("Campionato");
    choose("Chiudi");
    EXPECT_THAT(rows(), ElementsAre("1 cup 2 Anna Rossi", "2 cup 0 Bruno"));
    backTo(E_TAB::E_MAIN);
    choose("Campionato");
    // Saturday's second visit shows the ranking already loaded and does not ask for it again.
    EXPECT_EQ(network.count("getladderCampionatoFinale"), 1);
    backTo(E_TAB::E_MAIN);

    jumpTo(10, 10);
    choose("Campionato");
    EXPECT_TRUE(shows("Torna lunedì prossimo"));
    choose("Palmares");
    // A past result is listed by the Monday on which its championship began, with the position and
    // the points.
    EXPECT_THAT(rows(), ElementsAre("4-3-2024 1 cup 2"));
    backTo(E_TAB::E_CAMPIONATO_HP);
    backTo(E_TAB::E_MAIN);

    choose("Classifica");
    choose("Tutti");
    waitForText("Bruno");
    EXPECT_THAT(shownTexts(), IsSupersetOf({"Anna Rossi", "1304", "1300"}));
    backTo(E_TAB::E_MAIN);

    // A new week starts from zero points, with its own end date.
    jumpTo(11, 9);
    choose("Campionato");
    choose("Entra");
    EXPECT_THAT(shownTexts(), IsSupersetOf({"Punti: 0", "Termina Ven 15 Mar 2024 ore 22:00"}));
}

TEST_F(ChampionshipWeek, BackLeavesAWaitingTableAtOnceAndAGameOnlyAfterAsking) {
    reachOpenWindow({.platform = "AND"});
    choose("Gioca Subito");
    backTo(E_TAB::E_CAMPIONATO_DETT);
    EXPECT_TRUE(shows("Partite Giocate: 0/50"));

    // Bruno sits down first this time, so the player gets the second seat, which PLAYERPOS
    // confirms below.
    auto& bruno = world.addAccount("Bruno");
    ASSERT_TRUE(bruno.championshipMatch());
    choose("Gioca Subito");
    ASSERT_TRUE(table.waitForOwnTurn());
    // The screen stays the same, since Back only raises the question here. Once confirmed, the
    // abandoned game counts as played.
    backTo(E_TAB::E_CAMPO_GIOCO_CAMP);
    choose("Si");
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    EXPECT_EQ(network.last("abbandonagamecamp")["PLAYERPOS"], "2");
    EXPECT_TRUE(shows("Partite Giocate: 1/50"));
    EXPECT_EQ(speaker.timesPlayed("backsound.mp3"), 1);
}

TEST_F(ChampionshipWeek, ASeatFoundAfterThePlayerHasBackedOutStillShowsItsTable) {
    reachOpenWindow();
    ASSERT_TRUE(world.addAccount("Bruno").championshipMatch());
    // Holds back the reply with the seat until the player is home again. The seat is taken on the
    // server by then, so the game has to open from there.
    network.hold("entra1v1campionato");
    choose("Gioca Subito");
    backTo(E_TAB::E_CAMPIONATO_HP);
    backTo(E_TAB::E_MAIN);
    network.release("entra1v1campionato");
    ASSERT_TRUE(table.playToTheEnd());
    choose("Torna al menù Campionato");
    EXPECT_TRUE(shows("Partite Giocate: 1/50"));
}

TEST_F(ChampionshipWeek, AnEntryThatOpensNothingGivesTheHomeScreenBack) {
    reachHome();
    // An unreadable reply is a network error, whatever its status code. A readable one with status
    // 7 or with no status at all means that the ranking is being calculated.
    for (const auto& [reply, status, message] : {std::tuple{"", 503, "Errore di rete"},
                                                 {"<html>", 200, "Errore di rete"},
                                                 {"ID=4&STATUS=7", 200, "calcolo della classifica"},
                                                 {"ID=4", 200, "calcolo della classifica"}}) {
        SCOPED_TRACE(reply);
        network.answerText("getCampCurr", reply, status);
        choose("Campionato");
        EXPECT_TRUE(shows(message));
        choose("Riprova");
        EXPECT_TRUE(atHome());
        EXPECT_EQ(screen(), E_TAB::E_MAIN);
    }
}

TEST_F(ChampionshipWeek, ARotationTakesTheWaitingBoxAwayButNotTheReply) {
    reachHome();
    network.hold("getCampCurr");
    choose("Campionato");
    EXPECT_TRUE(shows("Recupero info campionato"));
    rotate();
    advance(1s);
    EXPECT_FALSE(shows("Recupero info campionato"));
    network.release("getCampCurr");
    waitForScreen(E_TAB::E_CAMPIONATO_HP);
    // Checks the element around the label, so that nothing left of the waiting box can lie over
    // the button.
    EXPECT_TRUE(reachable(*findText("Entra")->parent()));
}

} // namespace
} // namespace briscola::test
