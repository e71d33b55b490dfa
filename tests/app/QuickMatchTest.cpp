/*
 * Follows a quick match from the button on the home screen to a table and back, including
 * refusals, late replies and the options that shape the request. A tap sends entra1v1 or entra2v2;
 * its answer either names a seat at a waiting table or leads on to CREATEGAME_1. Scripted accounts
 * on the test server fill the other seats, and canned replies stand in where an answer has to be
 * odd. Gloves are checked both in the app's settings and in what the server was asked to deduct,
 * because the two have to agree.
 */
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/GameOption/OptionsLayout.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/Home/mainsitoMob.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"
#include "support/world/AppTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using Row = OptionsLayout::Row;
using testing::ElementsAre;

constexpr std::string_view kWaiting = "In attesa di avversari";
constexpr std::string_view kOverLimit = "Per oggi hai superato il limite massimo";

class QuickMatch : public AppTest {
protected:
    void tapOption(Row row) {
        // Computes the layout from the present stage size, so the tap lands correctly after a
        // rotation as well.
        const OptionsLayout layout(stage().fullScreenWidth(), stage().fullScreenHeight());
        tap(layout.option(row, OptionsLayout::Column::Middle).center());
    }

    void leaveWaitingTable() {
        waitForText(kWaiting);
        // While the table still waits, back leaves it without a question; once a game runs, it
        // asks first.
        pressBack();
        waitForScreen(E_TAB::E_MAIN);
    }

    server::Player storedPlayer() { return world.server().player(pubSettings().pid); }
};

TEST_F(QuickMatch, TheFirstPlayerCreatesAGameAndComesHomeWithItsPoints) {
    reachHome();
    std::vector<std::string> events;
    for (const auto type : {Tabevents::NEW_MATCH, Tabevents::EXIT_GAME_MOB})
        home().mymainsitoMob->addEventListener<Tabevents>(type, listener, [&events](const Tabevents& event) {
            // Records the type for a new match and the game id for the exit, which is why the list
            // checked at the end reads newMatch and then Gioca.
            events.push_back(event.type == Tabevents::NEW_MATCH ? event.type : event.gameid);
        });
    askForQuickMatch();
    waitForText(kWaiting);
    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO);
    EXPECT_EQ(network.last("CREATEGAME_1")["punticl"], "2") << "the glove is paid for separately";
    // A new account has ten gloves, and the stake takes one.
    EXPECT_EQ(pubSettings().numgloves, 9);

    players::ScriptedPlayer& opponent = world.addAccount("Bruno");
    ASSERT_TRUE(opponent.quickMatch(2, 1));
    // The turn timer plays the cards.
    ASSERT_TRUE(advanceUntil([] { return shows("Torna al menù"); }, 20min));
    tapText("Torna al menù");

    EXPECT_TRUE(atHome());
    EXPECT_EQ(screen(), E_TAB::E_MAIN);
    EXPECT_FALSE(mobSettings().gameRunning);
    // The winner is not fixed, so the expected total follows from the opponent's result: from 1300
    // points, a loss gives 1296 and a win 1304.
    const int points = opponent.ending() == players::ScriptedPlayer::Ending::Won ? 1296 : 1304;
    EXPECT_TRUE(shows(std::to_string(points) + " Punti"));
    // The label at home and the server's record have to show the same total.
    EXPECT_EQ(storedPlayer().points, points);
    EXPECT_THAT(events, ElementsAre("newMatch", "Gioca"));
}

TEST_F(QuickMatch, ALaterPlayerJoinsTheWaitingTableOfTheChosenTypeAndLength) {
    reachHome();
    players::ScriptedPlayer& first = world.addAccount("Bruno");
    // Two accounts already wait at a table for four with length 3, which corresponds to the option
    // 3 su 5 chosen below.
    ASSERT_TRUE(first.quickMatch(4, 3));
    ASSERT_TRUE(world.addAccount("Carla").quickMatch(4, 3));

    tapText("Gioca 2v2");
    tapText("3 su 5");
    // The glove is proposed from the start, so this tap takes it off; the zero count of
    // sottraiGuanto below depends on it.
    tapOption(Row::Glove);
    tapText("Gioca Subito");
    leaveWaitingTable();

    EXPECT_EQ(network.count("CREATEGAME_1") + network.count("sottraiGuanto"), 0);
    const SentRequest& left = network.last("leaveTable");
    EXPECT_EQ(left["GAMEID"], Value(first.gameId()));
    EXPECT_EQ(left["GAMETYPE"], "2");
    // Bruno and Carla hold the first two seats, so the player gets the third.
    EXPECT_EQ(left["PPOS"], "3");
    EXPECT_TRUE(atHome());
}

TEST_F(QuickMatch, AJoinedTableIsOfOneVsOneOnlyWhenTheAnswerSaysSo) {
    reachHome();
    // Type 1 gives two seats. Other values, even an empty one, give four, and on leaving they are
    // reported as type 2: an answer of 3 goes back as 2.
    for (const auto& [type, seat, players] : {std::tuple{"1", "2", 2}, {"2", "3", 4}, {"3", "4", 4}, {"", "3", 4}}) {
        SCOPED_TRACE(type);
        network.answerText("entra1v1", std::string("0=1&1=8&2=Partita+8&4=db&3=") + seat + "&5=" + type);
        // Game 8 comes from the scripted answer above, so the reply to leaving it is scripted too.
        network.answer("leaveTable", {{"0", "OK"}});
        pubSettings().numgloves = 5;

        askForQuickMatch();
        ASSERT_TRUE(advanceUntil([] { return mobSettings().gameRunning; }));
        EXPECT_EQ(pubSettings().numgloves, 4);
        // One badge for each seat tells which kind of table was built.
        EXPECT_EQ(shown<giocatoreSprMob>().size(), players);
        leaveWaitingTable();
        const SentRequest& left = network.last("leaveTable");
        EXPECT_EQ(left["GAMEID"], "8");
        EXPECT_EQ(left["GAMETYPE"], players == 2 ? "1" : "2");
        EXPECT_EQ(left["PPOS"], seat);
    }
}

TEST_F(QuickMatch, RefusalsAndRubbishOpenNoTableAndLeaveAWayOn) {
    struct Case {
        const char* request;
        HttpResponse response;
        /// None: the home screen comes back without a word.
        std::string_view message;
        int glovesSpent;
    };
    // The cases also fix what outranks what. AUTHOK=2 refuses a seat that is otherwise complete,
    // and a 503 spoils a readable body. A seat has to fit its table: 3 is too high for type 1, and
    // 5 is too high even for the four seats that a huge type number gives. For CREATEGAME_1, the
    // session answer in @AUTHOK wins over the limit in AUTHOK, and the remaining bad replies lead
    // home silently.
    const std::vector<Case> cases{
        {"entra1v1", {200, "0=2"}, kOverLimit, 1},
        {"entra1v1", {200, "0=1&AUTHOK=2&1=8&3=2&5=1"}, kOverLimit, 1},
        {"entra1v1", {503, "0=1&1=8&3=2&5=1"}, "Errore di rete", 0},
        {"entra1v1", {200, "<html>"}, "Errore di rete", 0},
        // An answer that was read costs the glove, whatever it says.
        {"entra1v1", {200, ""}, "Errore di rete", 1},
        {"entra1v1", {200, "0=0"}, "Errore di rete", 1},
        {"entra1v1", {200, "0=1&3=2&5=1"}, "Errore di rete", 1},
        {"entra1v1", {200, "0=1&1=8&3=3&5=1"}, "Errore di rete", 1},
        {"entra1v1", {200, "0=1&1=8&3=5&5=2147483647"}, "Errore di rete", 1},
        {"CREATEGAME_1", {200, "%40AUTHOK=0&AUTHOK=2"}, "Sessione scaduta", 1},
        {"CREATEGAME_1", {200, "AUTHOK=2"}, kOverLimit, 1},
        {"CREATEGAME_1", {200, "%40AUTHOK=1"}, "", 1},
        {"CREATEGAME_1", {200, "<html>"}, "", 1},
        {"CREATEGAME_1", {.error = "down"}, "", 1},
    };
    reachHome();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.request + (": " + each.response.body));
        // By default the request leads on to CREATEGAME_1. It has to be set before the case's own
        // script, which replaces it when the case is about entra1v1 itself.
        network.answerText("entra1v1", "0=0&AUTHOK=2&5=1");
        network.on(each.request, [&each](const SentRequest&) { return each.response; });
        network.forgetSent();
        // Reset for each case, so the expected remainder is simply 5 less the stake.
        pubSettings().numgloves = 5;

        askForQuickMatch();
        advance(1s);
        if (!each.message.empty()) {
            ASSERT_TRUE(shows(each.message));
            // The network error is closed by its retry button, the refusals by ok.
            tapText(each.message == "Errore di rete" ? "Riprova" : "ok");
        }
        ASSERT_TRUE(atHome());
        EXPECT_FALSE(mobSettings().gameRunning);
        EXPECT_EQ(pubSettings().numgloves, 5 - each.glovesSpent);
        // The server must be asked for exactly the gloves that the app has deducted.
        EXPECT_EQ(network.count("sottraiGuanto"), each.glovesSpent);
    }
}

TEST_F(QuickMatch, AGuestOverTheDailyLimitIsRefusedWithoutARequest) {
    reachHomeAsGuest();
    // Uses up the day's games locally, without playing them.
    for (int game = 0; game < UserAbbMan::maxAbbDay; ++game)
        UserAbbMan::updateGhostAbb();
    askForQuickMatch();
    EXPECT_TRUE(shows("limite con utente anonimo"));
    EXPECT_EQ(screen(), E_TAB::E_MAIN);
    EXPECT_EQ(network.count("entra1v1"), 0);

    // The refusal must survive a relayout and still be answerable.
    rotate();
    advance(1s);
    tapText("ok");
    EXPECT_TRUE(atHome());
}

TEST_F(QuickMatch, AskingAgainAfterBackWaitsForTheFirstAnswerAndItsTableIsALiveOne) {
    reachHome();
    network.hold("entra1v1");
    network.hold("CREATEGAME_1");
    askForQuickMatch();
    // Each pass abandons the request that is under way, asks for a 2v2 that must not be sent, and
    // lets the reply in while the options screen is open. The first pass does this to the seat
    // request, the second to the creation that follows it.
    for (const char* request : {"entra1v1", "CREATEGAME_1"}) {
        pressBack();
        askForQuickMatch("Gioca 2v2");
        pressBack();
        ASSERT_TRUE(atHome());
        tapText("Gioca 1v1");
        network.release(request);
        advance(1s);
    }
    EXPECT_EQ(network.count("entra2v2"), 0);
    // One glove in all, however often the player asked.
    EXPECT_EQ(storedPlayer().gloves, 9);
    EXPECT_TRUE(shows(kWaiting));

    // A second player at the table proves that the server really has the game and that the app
    // follows it.
    ASSERT_TRUE(world.addAccount("Bruno").quickMatch(2, 1));
    waitFor([] { return !shows(kWaiting); }, "the game to start");
    pressBack();
    tapText("Si");
    EXPECT_TRUE(atHome()) << "the options screen that was open meanwhile has closed";
}

TEST_F(QuickMatch, ASeatGrantedWhileATableIsOpenIsGivenBack) {
    clock.setNow(fromLocalDate({2024, 3, 6, 13, 5}));
    reachHome();
    network.hold("entra2v2");
    // The scripted seat is released later, when the player already sits at a championship table;
    // the number 77 makes it easy to tell from the real game.
    network.answerText("entra2v2", "0=1&1=77&3=4&5=2");
    askForQuickMatch("Gioca 2v2");
    pressBack();
    for (const char* button : {"Campionato", "Entra", "Gioca Subito"}) {
        tapText(button);
        advance(1s);
    }
    network.release("entra2v2");
    advance(5s);

    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO_CAMP);
    const SentRequest& givenBack = network.last("leaveTable");
    EXPECT_EQ(givenBack["GAMEID"], "77");
    EXPECT_EQ(givenBack["PPOS"], "4");
    // A poll for game 77 would mean that the app follows a table it has handed back.
    for (const SentRequest& poll : network.sent("getGRInfo"))
        EXPECT_NE(poll["GAMEID"], "77");
}

TEST_F(QuickMatch, AnInterstitialKeepsTheControlsOffForFourSecondsAfterEverySecondGame) {
    network.on("getUserGhost", [this](const SentRequest& request) {
        // Takes the server's real guest record and changes just its settings, so that the sign-in
        // still works and the advertising is switched on.
        Variables record = Variables::parse(world.answer(request.http).body).value_or(Variables{});
        return HttpResponse{200,
                            record.set("sys_prms", "MOB_ISADBANNER=1,MOB_ISADINTERSITIAL=1,MOB_NUMGAMEINT=1").encode()};
    });
    reachHomeAsGuest({.platform = "AND"});
    askForQuickMatch();
    leaveWaitingTable();
    ASSERT_TRUE(atHome());

    // The first game ended with the home screen usable at once; the second one brings the
    // interstitial.
    askForQuickMatch();
    leaveWaitingTable();
    // Just short of four seconds the controls are still off; the remaining 200 ms complete the
    // wait.
    advance(3800ms);
    EXPECT_FALSE(atHome());
    advance(200ms);
    EXPECT_TRUE(atHome());
}

TEST_F(QuickMatch, OnlyAndroidStartsTheSilentLoopAndOnlyOnce) {
    for (const std::string platform : {"AND", "IOS"}) {
        reachHome("Anna", {.platform = platform});
        // The second game would expose a loop that starts again with each table.
        for (int game = 0; game < 2; ++game) {
            askForQuickMatch();
            leaveWaitingTable();
        }
        EXPECT_EQ(speaker.timesPlayed("backsound.mp3"), platform == "AND" ? 1 : 0);
        for (const auto& sound : speaker.played)
            EXPECT_TRUE(sound.file != "backsound.mp3" || (sound.volume == 0 && sound.times > 1'000'000));
    }
}

TEST_F(QuickMatch, TheLengthOutlastsRotationAndClosingButTheGloveIsProposedAgain) {
    reachHome();
    tapText("Gioca 2v2");
    // With the glove staked the game is worth 4 points, without it 2.
    EXPECT_TRUE(shows("Opzioni Partita 2v2") && shows("10 Guanti disponibili") && shows("Partita da 4 Punti"));
    tapText("2 su 3");
    tapOption(Row::Glove);
    // The relayout must keep the length and the removed glove; the title is gone in landscape.
    rotate();
    advance(500ms);
    EXPECT_TRUE(shows("Partita da 2 Punti"));
    EXPECT_FALSE(shows("Opzioni Partita 2v2"));

    // A tap at the middle of the top leaves the screen open, one at its left closes it.
    tap({640, 50});
    EXPECT_EQ(screen(), E_TAB::E_OPZIONI_PARTITA);
    tap({115, 50});
    EXPECT_TRUE(atHome());
    askForQuickMatch();
    // The length was chosen for 2v2 and is used for 1v1 too, whereas the glove that was taken off
    // is back.
    EXPECT_EQ(network.last("entra1v1")["ws"], "2");
    EXPECT_TRUE(mobSettings().guantoGiocato);
}

TEST_F(QuickMatch, WithoutGlovesNoneCanBeStakedAndTheDeckIsKeptOnTheServer) {
    reachHomeAsGuest();
    tapText("Gioca 1v1");
    // With no gloves to stake, the tap changes nothing and the game stays at 2 points.
    tapOption(Row::Glove);
    EXPECT_TRUE(shows("Nessun guanto disponibile") && shows("Partita da 2 Punti"));
    // Each tap moves to the other deck, P first and then back to N, and the server's record has to
    // follow each time.
    for (const auto& [style, name] : {std::pair{"P", "Piacentine"}, {"N", "Napoletane"}}) {
        tapOption(Row::Deck);
        advance(1s);
        EXPECT_TRUE(shows(name));
        EXPECT_EQ(storedPlayer().deck, style);
    }
}

TEST_F(QuickMatch, TheOnlineFigureDriftsBetweenPollsButNeverBelowOne) {
    // An unreadable reply leaves no figure, so the options screen omits the line until one is set
    // by hand.
    network.answerText("getOnlinPl", "<html>");
    reachHome();
    tapText("Gioca 1v1");
    EXPECT_FALSE(shows("Giocatori Online"));

    mobSettings().numGiocatoriOnline = "2";
    std::set<int> figures;
    for (int before = 2, opening = 0; opening < 30; ++opening) {
        pressBack();
        tapText("Gioca 1v1");
        const int figure = toInt(toReal(mobSettings().numGiocatoriOnline));
        EXPECT_TRUE(shows("Giocatori Online " + std::to_string(figure)));
        // The exchange hands back the previous figure while storing the new one, so each opening
        // is compared with the one before: from 2, anything up to 6 passes.
        EXPECT_LE(std::abs(figure - std::exchange(before, figure)), 4);
        figures.insert(figure);
    }
    EXPECT_GE(*figures.begin(), 1);
    // Staying put, or swinging between two values, would not count as a drift.
    EXPECT_GT(figures.size(), 2);
}

TEST(OptionsGeometry, FollowsTheStageAndAlwaysLeavesAButtonToPlayWith) {
    const OptionsLayout portrait(720, 1280);
    // The box is centred, with 15 + 690 + 15 = 720, and ends at 182 + 655 = 837, which puts the
    // play button at 848 clear of it.
    EXPECT_EQ(portrait.box, (Rect{15, 182, 690, 655}));
    EXPECT_EQ(portrait.option(Row::Length, OptionsLayout::Column::Right), (Rect{485, 192, 210, 205}));
    EXPECT_EQ(portrait.giocaSubito, (Rect{180, 848, 360, 263}));
    EXPECT_EQ(OptionsLayout(1080, 1920).box, (Rect{70, 360, 939, 730}));

    // Low and small stages, where the box could push the button off the bottom or squeeze it flat.
    for (const auto& [width, height] : {std::pair{800, 480}, {480, 320}, {320, 480}, {1280, 720}}) {
        const Rect button = OptionsLayout(width, height).giocaSubito;
        EXPECT_GE(button.height, 60);
        EXPECT_LE(button.bottom(), height);
    }
}

} // namespace
} // namespace briscola::test
