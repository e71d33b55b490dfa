/*
 * Checks the ways in which a table comes to its end: leaving, abandoning, claiming a forfeit,
 * losing the network or staying inactive, also in a championship. The real server plays its part
 * unless a test scripts, holds or fails a request by its name, and opponents are steered by flags
 * such as `silent` and `stalling`. Time passes only as a test advances the clock. Results are read
 * from the recorded exits, the counted requests, the texts shown and the ladder points.
 */
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "TableFixture.h"

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Ending = players::ScriptedPlayer::Ending;

constexpr std::string_view kQuestion = "Desideri realmente abbandonare?";
constexpr std::string_view kClaim = "Dichiara vittoria";

class TableEnding : public TableFixture {
protected:
    /// Nothing but the chat goes on once a game has ended.
    void expectStandsStill() {
        // Forgetting first makes both counts cover just the two minutes that follow. That they are
        // equal means that no request but the chat's was sent.
        network.forgetSent();
        advance(2min);
        EXPECT_EQ(network.sent().size(), network.count("getChatGame"));
        EXPECT_FALSE(TableDriver::ownTurn());
    }

    void expectLeft(std::string_view how = Tabevents::EXIT_GAME_MOB) {
        // Exactly one exit must have been recorded, so leaving twice fails as well.
        EXPECT_THAT(exits, ElementsAre(how));
        EXPECT_THAT(container->children(), IsEmpty());
    }

    /// A table of the championship, on which the server's part is scripted.
    void openChampionshipTable() {
        // The seat comes from an ordinary quick match on the real server. Only the descriptor and
        // the `Campionato` make the table a championship's.
        Tabevents descriptor = world.seatDevice(2);
        descriptor.intorneo = 1;
        openTable(descriptor, std::make_shared<Campionato>(Campionato{.idCamp = 3, .pointsfactor = 2}));
    }
};

TEST_F(TableEnding, AWaitingTableIsLeftFreelyEvenAfterAFailure) {
    sitDown(2, 1);
    network.fail("leaveTable");
    tapText("Lascia Partita");
    // The button must come back after the failed request, or the player would be stuck at the
    // table.
    ASSERT_TRUE(waitFor("Lascia Partita", 10s));
    EXPECT_THAT(exits, IsEmpty());

    network.unscript("leaveTable");
    tapText("Lascia Partita");
    advance(1s);
    expectLeft();
    EXPECT_EQ(ladderPoints(), kStartingPoints);
}

TEST_F(TableEnding, AbandoningIsAskedOnceAndCostsTheStake) {
    mobSettings().guantoGiocato = true;
    startGame(2, 1, 1);
    table->onexitgame();
    table->onexitgame();
    EXPECT_EQ(shown<LightBox>().size(), 1);
    tapText("No");
    EXPECT_FALSE(shows(kQuestion));

    openInfoPanel();
    tap(*shown<ButtonOption>().back());
    // The open question has to survive a rotation, so it is checked again before it is answered.
    turnDevice();
    ASSERT_TRUE(shows(kQuestion));
    tapText("Si");
    expectLeft();
    EXPECT_EQ(ladderPoints(), kStartingPoints - 4);
    // The opponent learns of the forfeit only through its own steps, for which the clock must go
    // on.
    ASSERT_TRUE(advanceUntil([this] { return playerAt(2).over(); }));
    EXPECT_EQ(playerAt(2).ending(), Ending::WonByForfeit);
}

TEST_F(TableEnding, AGuestsAbandonedGamesAndAutomaticPlaysCount) {
    mobSettings().isGhostUser = true;
    const UserAbbMan limits;
    startGame(2, 1, 1);
    // Starts at 1 to stop one short of the limit: a limit of 3 would give two updates here. The
    // game abandoned below then adds the last one.
    for (int game = 1; game < UserAbbMan::maxAbbDay; ++game)
        UserAbbMan::updateGhostAbb();
    ASSERT_TRUE(UserAbbMan::checkGhostAbb());
    table->onexitgame();
    tapText("Si");
    EXPECT_FALSE(UserAbbMan::checkGhostAbb());

    clock.setNow(now() + 24h);
    // Built after the clock has moved on by a day, when the limit reached yesterday must no longer
    // count.
    const UserAbbMan nextDay;
    world.removePlayers();
    startGame(2, 1, 1);
    ASSERT_TRUE(UserAbbMan::checkGhostAbb());
    for (int play = 1; play < UserAbbMan::maxNumTimerGhostDay; ++play)
        UserAbbMan::updateGhostTimer();
    ASSERT_TRUE(UserAbbMan::checkGhostAbb());
    // Letting the own turn run out causes an automatic play, which is the one still lacking after
    // the loop above.
    ASSERT_TRUE(waitFor("Torna a giocare"));
    EXPECT_FALSE(UserAbbMan::checkGhostAbb());
}

TEST_F(TableEnding, AFinishedGameCannotBeAbandoned) {
    startGame(2, 1, 1);
    // Two players share 40 cards, so trick 20 is the last one. The exit is asked for right after
    // the own last card, before the end screen is up.
    playUpToTrick(20);
    driver.playFirstCard();
    table->onexitgame();
    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen));
    EXPECT_FALSE(shows(kQuestion));
    expectStandsStill();

    // From the end screen the same call leaves without a question and without an abandon request,
    // so the won points stay.
    table->onexitgame();
    expectLeft();
    EXPECT_EQ(network.count("ABBANDONA"), 0);
    EXPECT_EQ(ladderPoints(), kStartingPoints + 2);
}

TEST_F(TableEnding, AnOpponentWhoLeftIsClaimedAgainstAtOnce) {
    startGame(4, 3, 3);
    advance(1s);
    // Or the partner might claim first.
    playerAt(1).silent = true;
    playerAt(2).abandon();

    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen, 30s));
    EXPECT_TRUE(shows("Disconnesso"));
    EXPECT_EQ(ladderPoints(), kStartingPoints + 2);
    // The points known to the device must agree with those the server has stored.
    EXPECT_EQ(world.server().player(pubSettings().pid).points, ladderPoints());
    expectStandsStill();
}

TEST_F(TableEnding, AForfeitDuringTheOwnTurnPlaysNoCard) {
    // Held back from before the start, so that the news of the forfeit reaches the device only
    // when its own turn has begun.
    network.hold("KEEPALIVE");
    startGame(2, 1, 1);
    playerAt(2).abandon();
    network.release("KEEPALIVE");
    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen, 1s));
    EXPECT_EQ(network.count("INSERTMOVEGAME"), 0);
    expectStandsStill();
}

TEST_F(TableEnding, APartnerWhoLeavesLosesTheGameButNotThePoints) {
    startGame(4, 2, 4);
    playerAt(4).abandon();
    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen));
    EXPECT_TRUE(shows("La vittoria a tavolino è già stata dichiarata"));
    // The partner's departure ends the game, but the stake that abandoning costs is not taken from
    // the player who stayed.
    EXPECT_EQ(ladderPoints(), kStartingPoints);
    EXPECT_EQ(world.server().player(pubSettings().pid).points, ladderPoints());
    expectStandsStill();
}

TEST_F(TableEnding, ASilentOpponentMayComeBackOrIsClaimedAgainstAfterTheCountdown) {
    startGame(2, 1, 2);
    playerAt(2).silent = true;
    ASSERT_TRUE(waitFor(kClaim));
    EXPECT_TRUE(shows("Disconnesso"));

    // A sign of life must take away both the box and the mark of disconnection, and the game goes
    // on.
    playerAt(2).silent = false;
    ASSERT_TRUE(driver.waitForOwnTurn());
    EXPECT_FALSE(shows(kClaim) || shows("Disconnesso"));

    playerAt(2).silent = true;
    ASSERT_TRUE(driver.playUntil([] { return shows(kClaim); }));
    tapText(kClaim);
    // The tap above came before the countdown was over. It must neither send a claim nor be
    // remembered and send one later.
    advance(30s);
    EXPECT_EQ(network.count("GAMEOVER"), 0);
    tapText(kClaim);
    advance(1s);
    EXPECT_TRUE(TableDriver::showsEndScreen());
    EXPECT_FALSE(shows(kClaim));
    EXPECT_EQ(storedGame().winner, 1);
    EXPECT_EQ(ladderPoints(), kStartingPoints + 2);
    EXPECT_EQ(speaker.timesPlayed("vittoria.mp3"), 1);
}

TEST_F(TableEnding, AnOpponentWhoKeepsInTouchButNeverPlaysIsClaimedAgainst) {
    startGame(2, 1, 2);
    playerAt(2).stalling = true;
    // An opponent who still answers is given longer than a silent one: nothing may show after 100
    // s, and the box must come within the minute after that.
    advance(100s);
    EXPECT_FALSE(shows(kClaim) || shows("Disconnesso"));
    ASSERT_TRUE(waitFor(kClaim, 1min));
    advance(30s);
    tapText(kClaim);
    advance(1s);
    EXPECT_TRUE(TableDriver::showsEndScreen());
    EXPECT_EQ(storedGame().winner, 1);
    EXPECT_EQ(ladderPoints(), kStartingPoints + 2);
}

TEST_F(TableEnding, AClaimBeforeTheNextHandIsDealtKeepsTheHandsWon) {
    startGame(2, 1, 1, {1, 1}, 2);
    playUpToTrick(kDeckSize / 2);
    // From here on the server says that the opponent, whose last card is down, has gone quiet, and it is slow to
    // deal the next hand.
    ASSERT_EQ(shownCodes().size(), 2);
    network.answer("KEEPALIVE", {{"-1", "20250106120000"}, {"0", "20250106120000"}});
    network.hold("getGRInfo");
    ASSERT_TRUE(waitFor(kClaim));
    // The first request was for the opening hand, so the second shows that the device has finished
    // that hand and now waits for the next, which is held back.
    ASSERT_TRUE(driver.playUntil([this] { return network.count("getGRInfo") == 2; }));

    // The turn ran out while the box was awaited.
    tapText("Torna a giocare");

    // The reply is scripted because the opponent is quiet only in the scripted KEEPALIVE above,
    // not for the real server.
    network.answer("GAMEOVER", {{"0", "OK"}});
    advance(30s);
    tapText(kClaim);
    ASSERT_TRUE(advanceUntil(TableDriver::showsEndScreen, 1s));
    EXPECT_TRUE(shows("Anna   Punteggio : 1 - "));
    EXPECT_TRUE(shows("Carla    Punteggio: 0 - "));
    EXPECT_EQ(ladderPoints(), kStartingPoints + 2);
}

TEST_F(TableEnding, TheForfeitBoxFollowsARotationWithItsCountdownAndItsButton) {
    startGame(2, 1, 2);
    playerAt(2).silent = true;
    ASSERT_TRUE(waitFor("countdown: 20"));
    turnDevice();
    // A second may pass during the turn, so 19 is accepted too. A countdown begun again would show
    // a higher number.
    EXPECT_TRUE(shows("countdown: 20") || shows("countdown: 19"));
    tapText(kClaim);
    EXPECT_EQ(network.count("GAMEOVER"), 0);

    advance(20s);
    for (int turn = 0; turn < 2; ++turn) {
        turnDevice();
        // Looked up again after each turn, since the rotation may have put another box in place of
        // the old one.
        const Rect button = shown<sprVittoriaTavolinoMob>().at(0)->buttonvinci->stageBounds();
        EXPECT_NEAR(button.center().x, mobSettings().stageW / 2, 1);
        EXPECT_LT(button.bottom(), mobSettings().stageH);
    }
    tapText(kClaim);
    EXPECT_TRUE(advanceUntil(TableDriver::showsEndScreen, 1s));
}

TEST_F(TableEnding, ATrickCompletedByAGarbledPollLeavesAWayOut) {
    // Two moves arrive in one reply. With 40 cards, 6 dealt and 2 drawn after a trick, "32 Carte"
    // shows that the device took them for a whole trick.
    network.answer("getplayermove", {{"0", "s12"}, {"1", "s22"}});
    startGame(2, 1, 2);
    ASSERT_TRUE(waitFor("32 Carte", 10s));
    table->onexitgame();
    tapText("Si");
    expectLeft();
}

TEST_F(TableEnding, TwoSilentOpponentsShareOneBoxAndARefusedClaimWinsNothing) {
    startGame(4, 1, 3);
    // The partner in seat 3 must stay in touch without playing, so that the game stands still and
    // only seats 2 and 4 count as silent.
    playerAt(3).stalling = true;
    playerAt(2).silent = playerAt(4).silent = true;
    ASSERT_TRUE(waitFor(kClaim));
    // One second more than the countdown of 30, so the button must be enabled by now.
    advance(31s);
    const auto boxes = shown<sprVittoriaTavolinoMob>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->buttonvinci->enabled());

    // The box was the next player's; the other one gets a countdown of its own.
    playerAt(2).silent = false;
    ASSERT_TRUE(waitFor("countdown: 30"));
    advance(30s);
    network.answer("GAMEOVER", {{"0", "NOK"}});
    tapText(kClaim);
    ASSERT_TRUE(waitFor("La vittoria a tavolino è già stata dichiarata", 1s));
    EXPECT_EQ(ladderPoints(), kStartingPoints);
}

TEST_F(TableEnding, AShortLossOfTheNetworkGoesUnnoticedAndALongOneEndsTheGame) {
    startGame(2, 1, 1);
    // A copy of the handler that reaches the real server, to be put back once the network returns.
    const ScriptedNetwork::Handler server = network.server;
    const ScriptedNetwork::Handler offline = [](const SentRequest&) { return HttpResponse{.error = "offline"}; };
    network.server = offline;
    driver.playFirstCard();
    advance(35s);
    network.server = server;
    // The deck goes from 34 cards after the deal to 20, which takes seven tricks of two cards, so
    // play has truly resumed.
    ASSERT_TRUE(driver.playUntil([] { return shows("20 Carte"); }));

    network.server = offline;
    table->onexitgame();
    // The question gives way to the box about the lost network, and its absence is the sign waited
    // for.
    ASSERT_TRUE(advanceUntil([] { return !shows(kQuestion); }, 2min));
    turnDevice();
    network.forgetSent();
    tap(*shown<LightBox>().at(0)->btnConferma);
    expectLeft();
    advance(1min);
    EXPECT_THAT(network.sent(), IsEmpty());
    EXPECT_EQ(ladderPoints(), kStartingPoints);
}

TEST_F(TableEnding, BackOverTheInactivityOrTheNetworkBoxLeavesAsItsButtonDoes) {
    for (const bool networkLost : {false, true}) {
        SCOPED_TRACE(networkLost ? "network" : "inactivity");
        // Both rounds use the same fixture, so the exits and the opponent of the first must be
        // gone before the second.
        exits.clear();
        world.removePlayers();
        startGame(2, 1, 1);
        table->onexitgame();
        ASSERT_TRUE(shows(kQuestion));
        if (networkLost) {
            network.fail("KEEPALIVE");
            ASSERT_TRUE(waitFor("Errore di rete"));
        } else {
            table->tempoInattivitaSuperato();
        }
        EXPECT_FALSE(shows(kQuestion));

        // With one of these boxes up, going back must not ask again but leave at once, without an
        // abandon request and without loss of points.
        table->onexitgame();
        expectLeft();
        network.unscript("KEEPALIVE");
        EXPECT_EQ(network.count("ABBANDONA"), 0);
        EXPECT_EQ(ladderPoints(), kStartingPoints);
    }
}

TEST_F(TableEnding, TheInactivityBoxStaysOnTopOfAWaitingTableAndBackExits) {
    sitDown(2, 1);
    table->tempoInattivitaSuperato();
    turnDevice();
    EXPECT_TRUE(reachable(*findText("tempo massimo di inattività")));
    expectStandsStill();
    table->onexitgame();
    expectLeft();
}

TEST_F(TableEnding, AChangeOfPlayerIsAnnouncedForAMomentOverTheWaitingBox) {
    sitDown(4, 2);
    turnDevice();
    advance(5s);
    network.hold("getGRInfo");
    playerAt(1).leave();
    ASSERT_TRUE(waitFor("Un giocatore ha abbandonato la partita"));
    // Badges count from the own seat: seen from seat 2, seat 1 is three places on.
    EXPECT_EQ(badge(3).pid, "-1");
    const auto drawn = shown<DisplayObject>();
    // Objects later in the list are drawn over earlier ones, so the notice must come after the
    // waiting box.
    EXPECT_GT(std::ranges::find(drawn, findText("Un giocatore ha abbandonato")),
              std::ranges::find(drawn, shown<FormWaitUsers>().at(0)));
    advance(2500ms);
    EXPECT_FALSE(shows("Un giocatore ha abbandonato la partita"));
}

TEST_F(TableEnding, ChangesOfPlayerInQuickSuccessionShareOneNotice) {
    sitDown(4, 2);
    // The server's own answers, of which the next two say, first, that seat 1 is empty and then, once the table is
    // full, that somebody else took seat 3.
    std::vector<std::function<void(Variables&)>> edits{
        [](Variables& seats) { seats.set("player1", Value()); },
        [](Variables& seats) { seats.set("player3", "999").set("p3name", "Zeno Neri"); },
    };
    network.on("KEEPALIVE", [this, &edits](const SentRequest& request) {
        // The real answer is fetched first, and one edit is used up for each reply whose SYNC is
        // "1". Other replies pass unchanged, as do all once the edits have run out.
        HttpResponse response = network.server(request);
        auto reply = Variables::parse(response.body);
        if (reply && !edits.empty() && (*reply)["SYNC"] == "1") {
            edits.front()(*reply);
            edits.erase(edits.begin());
            response.body = reply->encode();
        }
        return response;
    });
    // Collects both kinds of notice, so that a first one left standing beside the second would be
    // found.
    const auto notices = [] {
        std::vector<std::string> texts;
        for (const TextField* field : shown<TextField>()) {
            if (field->text() == localization::L_UnGiocAbb || field->text() == localization::L_EntratoNuovoGioc)
                texts.push_back(field->text());
        }
        return texts;
    };
    ASSERT_TRUE(advanceUntil([&] { return !notices().empty(); }, 1min));
    fillTable();
    ASSERT_TRUE(advanceUntil([&] { return edits.empty() && shows("E' entrato"); }, 3s));
    EXPECT_THAT(notices(), ElementsAre(localization::L_EntratoNuovoGioc));

    // The second notice has its full time, and fits the stage after a turn.
    advance(1s);
    turnDevice();
    EXPECT_THAT(notices(), ElementsAre(localization::L_EntratoNuovoGioc));
    EXPECT_LE(findText("E' entrato")->stageBounds().right(), mobSettings().stageW);
    // The second notice is still there after 1.8 s and gone after 2.1 s, so the rotation has
    // neither cut its time short nor begun it again.
    advance(800ms);
    EXPECT_THAT(notices(), ElementsAre(localization::L_EntratoNuovoGioc));
    advance(300ms);
    EXPECT_THAT(notices(), IsEmpty());
}

TEST_F(TableEnding, AChampionshipTableIsLeftOnlyWithTheServersLeave) {
    openChampionshipTable();
    network.answer("lasciagamecamp", {{"0", 99}});
    tapText("Lascia Partita");
    ASSERT_TRUE(waitFor("E' entrato un avversario", 1s));
    tapText("No");
    tapText("Lascia Partita");
    advance(10s);

    // The box from the second try is still open, but "Si" asks the server once more and now gets
    // its leave. Two taps on "Lascia Partita" and this one make the three requests counted below.
    network.answer("lasciagamecamp", {{"0", 1}});
    tapText("Si");
    advance(1s);
    EXPECT_EQ(network.count("lasciagamecamp"), 3);
    expectLeft(Tabevents::EXIT_GAME_CAMPIONATO);
}

TEST_F(TableEnding, AbandoningAChampionshipGameLeavesTheLadderAlone) {
    openChampionshipTable();
    world.addGuest().quickMatch(2, 1);
    // Two hands of three cards leave 34 of 40, so the game has been dealt and leaving now counts
    // as abandoning.
    ASSERT_TRUE(waitFor("34 Carte"));
    table->onexitgame();
    tapText("Si");
    expectLeft(Tabevents::EXIT_GAME_CAMPIONATO);
    EXPECT_EQ(network.count("abbandonagamecamp"), 1);
    EXPECT_EQ(ladderPoints(), kStartingPoints);
}

} // namespace
} // namespace briscola::test
