/*
 * Drives the championship's detail screen through taps, rotations and passing time, with scripted
 * server replies. ChampionshipTest supplies the form and a championship, openDetail enters it, and
 * askForGame sets a reply and presses the play button. The tests then look at the texts shown, the
 * requests sent and the selected tab, which tells which screen is active. Replies have to be
 * scripted before the tap that asks for them, and they arrive only as time advances.
 */
#include "ChampionshipTest.h"

namespace briscola::test {
namespace {

using testing::IsSupersetOf;

// The colour that the standing's lines take once the championship has ended.
constexpr Color kEnded = 0xFFA500;

struct ChampionshipDetail : ChampionshipTest {
    void askForGame(const std::string& reply, int status = 200) {
        network.answerText("entra1v1campionato", reply, status);
        choose("Gioca Subito");
    }

    // Found through its caption, so the detail screen must be showing when this is called.
    static Sprite& playButton() { return *findText("Gioca Subito")->parent(); }
};

TEST_F(ChampionshipDetail, ShowsTheStandingAndSendsItWithTheRequestForAGame) {
    // The entry reply "12;3;0;40" supplies the points, the games played and, in its last field,
    // the participants. The limit of 50 games comes from week().
    openDetail();
    EXPECT_THAT(shownTexts(), IsSupersetOf({"Punti: 12", "Partite Giocate: 3/50", "Partecipanti: 40",
                                            "Termina Merc 10 Giu 2026 ore 22:00"}));
    askForGame("0=5");
    const SentRequest& request = network.last("entra1v1campionato");
    // The request combines the player's own data with the fields of week() and the 12 points from
    // the entry reply.
    for (const auto& [name, value] : Variables{{"PLAYERID", 7},
                                               {"CAMPID", 31},
                                               {"DAYS", "1:2:3"},
                                               {"STARTHOUR1", 13},
                                               {"STARTHOUR2", 21},
                                               {"MAXNUMGAMES", 50},
                                               {"MAXNUMGAMESPLAYER", 40},
                                               {"pname", "Anna Rossi"},
                                               {"gname", 1},
                                               {"mieipunti", 1300},
                                               {"pointscamp", 12},
                                               {"listnoplayer", ""}})
        EXPECT_EQ(request[name], value) << name;
    EXPECT_TRUE(shown<LightBox>().empty());

    tap(kBackIcon);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_HP);
    EXPECT_FALSE(shows("Gioca Subito"));
}

TEST_F(ChampionshipDetail, AGarbledEndDateLeavesOutTheDay) {
    openDetail(week(31, "soon"));
    // The hour survives an unreadable date, so it does not come from the end string. It matches
    // the close of the second window, which starts at 21.
    EXPECT_TRUE(shows("Termina ore 22:00"));
}

TEST_F(ChampionshipDetail, EveryRefusalHasItsBoxWhichOutlastsARotationAndCloses) {
    struct Case {
        std::string reply;
        std::string message;
        std::string button = "Chiudi";
        int status = 200;
    };
    openDetail();
    // With code 99, q selects the reason and h the hour in the text; an unknown q still gets a box
    // that can be closed. The last five replies must all end in the network error box: a failed
    // request, a page instead of data, and replies that do not amount to a usable seat.
    for (const Case& refusal : std::vector<Case>{{"0=99&q=1&h=21", "oggi alle 21"},
                                                 {"0=99&q=2&h=13", "domani alle 13"},
                                                 {"0=99&q=3", "ritorna tra 20 minuti"},
                                                 {"0=99&q=4", "sarà aperto lunedì"},
                                                 {"0=99&q=9", "Chiudi"},
                                                 {"0=98", "limite massimo di partite"},
                                                 {"", "Errore di rete", "Ok", 503},
                                                 {"<html>", "Errore di rete", "Ok"},
                                                 {"dbURL=db", "Errore di rete", "Ok"},
                                                 {"0=1&3=2&4=db", "Errore di rete", "Ok"},
                                                 {"0=1&1=77&3=3&4=db", "Errore di rete", "Ok"}}) {
        SCOPED_TRACE(refusal.reply);
        askForGame(refusal.reply, refusal.status);
        // Full opacity shows that the button has recovered from the press, even though the box is
        // still open.
        EXPECT_EQ(playButton().alpha(), 1);
        rotate();
        EXPECT_TRUE(shows(refusal.message));
        EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
        choose(refusal.button);
        EXPECT_TRUE(shown<LightBox>().empty());
        EXPECT_TRUE(shows("Partite Giocate: 3/50"));
    }
}

TEST_F(ChampionshipDetail, SlidingOffTheButtonSendsNothing) {
    openDetail();
    press(playButton().stageBounds().center());
    EXPECT_EQ(playButton().alpha(), 0.5);
    // The pointer leaves the button before it is released, which must restore the button without
    // counting as a tap.
    movePointer({360, 250});
    release({360, 250});
    EXPECT_EQ(playButton().alpha(), 1);
    EXPECT_EQ(network.count("entra1v1campionato"), 0);
}

TEST_F(ChampionshipDetail, ASlowReplyBlocksBothButtonsAndBringsTheWaitBox) {
    openDetail();
    askForGame("0=5");
    // The reply has already come, so the timer for the wait box must not go off later.
    advance(5s);
    EXPECT_FALSE(shows("Attendi"));

    network.hold("entra1v1campionato");
    choose("Gioca Subito");
    choose("Gioca Subito");
    choose("Classifica parziale");
    // One request was answered and one is held; the second tap added none, and the tap on the
    // standings changed no screen.
    EXPECT_EQ(network.count("entra1v1campionato"), 2);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    // Each choose advances 100 ms, so this ends 1.9 seconds after the held request and the next
    // step ends at 2.1. The wait box is due between the two.
    advance(1600ms);
    EXPECT_FALSE(shows("Attendi"));
    advance(200ms);
    EXPECT_TRUE(shows("Attendi il caricamento della partita..."));
    network.release("entra1v1campionato");
    advance(100ms);
    EXPECT_FALSE(shows("Attendi"));
}

TEST_F(ChampionshipDetail, ASeatGrantedDuringAQuickMatchIsGivenBack) {
    openDetail();
    // The player is already at another table when the seat is granted, so game 77 must be handed
    // back and the screen must stay.
    mobSettings().gameRunning = true;
    askForGame("GAMEID=77&dbURL=db");
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    EXPECT_EQ(network.last("lasciagamecamp")["GAMEID"], "77");
    EXPECT_TRUE(reachable(playButton()));
}

TEST_F(ChampionshipDetail, AfterAGameTheScreenStaysCoveredUntilTheInterstitialIsOver) {
    openDetail();
    askForGame("GAMEID=77&dbURL=db");
    EXPECT_EQ(screen(), E_TAB::E_CAMPO_GIOCO_CAMP);
    network.answer("lasciagamecamp", {{"0", 1}});
    network.answer("refreshUserInfoCamp", {{"0", 0}, {"POINTS", 99}});
    form->chiediAbbandonoGameCamp();
    advance(1s);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    EXPECT_EQ(network.last("refreshUserInfoCamp")["CAMPID"], "31");

    // The cover has to outlast a rotation as well, since the buttons beneath it must stay out of
    // reach until the callback runs.
    rotate();
    EXPECT_TRUE(shows("Attendi..."));
    EXPECT_FALSE(reachable(playButton()));
    // The fixture stored this callback when the form asked for an interstitial; calling it plays
    // the part of the advert ending.
    endInterstitial(true);
    EXPECT_TRUE(reachable(playButton()));
    EXPECT_TRUE(shows("Punti: 12"));
}

TEST_F(ChampionshipDetail, TheEndIsPolledAwayFromTablesUntilItComes) {
    openHome();
    advance(60s);
    network.answer("entraCamp", {{"0", "12;3;0;40"}});
    choose("Entra");
    // Neither the minute on the home screen nor the minutes at the two kinds of table may send a
    // poll.
    for (const E_TAB table : {E_TAB::E_CAMPO_GIOCO, E_TAB::E_CAMPO_GIOCO_CAMP}) {
        mobSettings().tab_selected = table;
        advance(60s);
    }
    EXPECT_EQ(network.count("getCampTerminato"), 0);

    mobSettings().tab_selected = E_TAB::E_MAIN;
    advance(60s);
    // The first poll has gone out by now. The second is answered with 1, which means still
    // running, and the third with 0, which means over.
    network.answer("getCampTerminato", {{"0", 1}});
    advance(60s);
    EXPECT_TRUE(shows("Termina Merc"));
    network.answer("getCampTerminato", {{"0", 0}});
    // Five more minutes would bring further polls if the first of them did not stop the polling,
    // so the total stays at three.
    advance(5min);
    EXPECT_EQ(network.count("getCampTerminato"), 3);
    for (const char* line : {"Punti: 12", "Partite Giocate: 3/50", "Partecipanti: 40", "Terminato Merc"})
        EXPECT_EQ(findText(line)->format().color, kEnded) << line;

    // After the end the play button stays dimmed and sends nothing, while the standings can still
    // be opened.
    choose("Gioca Subito");
    movePointer({360, 250});
    EXPECT_EQ(playButton().alpha(), 0.5);
    EXPECT_EQ(network.count("entra1v1campionato"), 0);
    choose("Classifica parziale");
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_LADDER_RUN);

    // A new championship must start the polling again, and with its own id.
    form->aggiornaCampionato(week(32));
    advance(60s);
    EXPECT_EQ(network.last("getCampTerminato")["CAMPID"], "32");
}

} // namespace
} // namespace briscola::test
