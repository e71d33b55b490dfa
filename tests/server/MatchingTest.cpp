/*
 * Plays the app's matching requests against a server on a settable clock: asking for an opponent,
 * creating the table, paying a glove and leaving. Some tests send the raw requests through the
 * helpers below, to look at single replies or repeat a payment; others let the scripted players
 * run the whole exchange. Results are read from replies, later game information and the server's
 * own records.
 */
#include "tests/server/Engines.h"

namespace briscola::players {

namespace {

using Matching = ServerFixture;

// The name and picture sent here are false on purpose, so that a test can tell whether the server
// shows its own records instead.
Reply ask(Client& player, const std::string& request = "entra1v1") {
    return player.phone(request, {{"PLAYERID", player.id()}, {"ws", 1}, {"pname", "Forged"}, {"ppic", "http://evil/"}});
}

Reply create(Client& player) {
    return player.base("sp", "CREATEGAME_1", {{"p1", player.id()}, {"gtype", 1}, {"ws", 1}, {"pname", "Forged"}});
}

Reply payGlove(Client& player) {
    return player.phone("sottraiGuanto", {{"PLAYERID", player.id()}});
}

TEST_F(Matching, TwoWhoAskAtOnceMeetAtTheTableReservedForTheFirst) {
    Players players = accounts(2);
    EXPECT_EQ(ask(players[0]).body, "0=0&5=1");
    const Reply joined = ask(players[1]);
    // The second player has been answered before this table is created, so the number and address
    // given to them must match what the first player gets only now.
    const Reply created = create(players[0]);

    EXPECT_EQ(joined["0"], 1);
    EXPECT_EQ(joined["1"], created["@ID"]);
    EXPECT_EQ(joined["3"], 2);
    EXPECT_EQ(joined["4"], created["dbURL"]);
    EXPECT_EQ(joined["5"], 1);
    const Reply info = players[1].base("q", "getGRInfo", {{"GAMEID", joined["1"]}});
    EXPECT_EQ(info["player1name"], "Player 1");
    EXPECT_EQ(info["player1pic"], players[0].userRecord()["userIdPic"]);
    EXPECT_EQ(info["points2"], kStartingPoints);
}

TEST_F(Matching, PlayersMeetOnEqualTermsOldestTableFirstAndNeverThemselves) {
    Players players = accounts(5);
    players[0].quickMatch(2, 2);
    players[1].quickMatch(4, 1);
    players[2].quickMatch(2, 1);
    // A repeated request must neither seat the player opposite themselves nor open another table:
    // four requests leave three games, and this one still waits.
    players[2].quickMatch(2, 1);
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM games"), 3);
    EXPECT_EQ(server.game(players[2].gameId()).state, GameState::Waiting);

    // A newer table, so that the next player has a choice and must be given the older one.
    EXPECT_TRUE(create(players[3])["@ID"].present());
    players[4].quickMatch(2, 1);
    EXPECT_EQ(players[4].gameId(), players[2].gameId());
}

using WaitingTable = OnBothEngines;
INSTANTIATE_FOR_BOTH_ENGINES(WaitingTable);

TEST_P(WaitingTable, ShowsWhoSitsAndGivesAFreedSeatToTheNextPlayer) {
    Players players = accounts(4);
    players[0].quickMatch(4, 1);
    players[1].quickMatch(4, 1);
    // Asked by the second player, who keeps their seat while seat 1 changes hands.
    const auto info = [&] { return players[1].base("q", "getGRInfo", {{"GAMEID", players[1].gameId()}}); };
    const Reply first = info();
    EXPECT_TRUE(parseDeck(first["deck"].text()));
    EXPECT_EQ(first["player1"], players[0].id());
    EXPECT_EQ(first["player3"], "-1");
    EXPECT_EQ(first["player3name"], "");

    EXPECT_EQ(players[0].leave()["0"], "OK");
    players[2].quickMatch(4, 1);
    EXPECT_EQ(players[2].seat(), 1);
    const Reply seats = players[1].keepAlive();
    EXPECT_EQ(seats["SYNC"], 1);
    EXPECT_EQ(seats["player1"], players[2].id());
    EXPECT_EQ(seats["p1name"], "Player 3");
    EXPECT_EQ(seats["p1keepalive"], seats["-1"]);
    EXPECT_EQ(info()["deck"], first["deck"]);
    // Leaving a table that still waits for players costs no points.
    EXPECT_EQ(points(players[0]), kStartingPoints);

    // A silent player keeps the seat for 40 seconds and has lost it at 41.
    players[2].silent = true;
    wait(players, 40s);
    EXPECT_EQ(info()["player1"], players[2].id());
    wait(players, 1s);
    EXPECT_EQ(info()["player1"], "-1");
    EXPECT_TRUE(players[2].leave().ok()) << "the app could never close its table";

    players[1].leave();
    // The last player to leave takes the game and its hand with them.
    EXPECT_EQ(server.number("SELECT (SELECT COUNT(*) FROM games) + (SELECT COUNT(*) FROM hands)"), 0);
}

TEST_F(Matching, AGloveIsPaidOnceAndOnlyAtTheStartOfAGame) {
    server.random.rigGame(4, 1, {1});
    Players players = accounts(3);
    players.push_back(server.guest(Pace::instant()));
    for (int seat = 1; seat <= 4; ++seat)
        players[seat - 1].quickMatch(4, 1, /*glove=*/seat != 3);
    // Repeats a payment already made with the match, so the count must stay at 9 and not fall to
    // 8.
    payGlove(players[0]);
    EXPECT_EQ(payGlove(players[3])["0"], "NOK");
    wait(players, 41s);
    // After 41 seconds this payment comes too late: the player wins 2 points, where their partner
    // with a glove wins 4.
    payGlove(players[2]);
    playOut(players);

    EXPECT_EQ(server.player(players[0].id()).gloves, 9);
    EXPECT_EQ(points(players[0]), kStartingPoints + 4);
    EXPECT_EQ(points(players[1]), kStartingPoints - 4);
    EXPECT_EQ(points(players[2]), kStartingPoints + 2);
    // The guest asked for a glove but was refused it, so they lose 2 points and not 4.
    EXPECT_EQ(points(players[3]), kStartingPoints - 2);
}

TEST_F(Matching, ARepeatedPaymentCostsNoSecondGloveWhenTheSeatIsGone) {
    auto anna = account("Anna");
    anna.quickMatch(2, 1, /*glove=*/true);
    anna.leave();
    payGlove(anna);
    EXPECT_EQ(server.player(anna.id()).gloves, 9);

    // A new seat is a new payment, unlike the repeat above: the count goes from 9 to 8.
    anna.quickMatch(2, 1, /*glove=*/true);
    EXPECT_EQ(server.player(anna.id()).gloves, 8);
}

TEST_F(Matching, SixAbandonedGamesCloseMatchingUntilTheNextDay) {
    overHttp();
    Players players = accounts(2);
    for (int game = 0; game < 6; ++game) {
        seatTogether(players);
        players[0].abandon();
    }
    setClock("2027-03-01 13:30:00");
    EXPECT_FALSE(players[0].championshipMatch());
    setClock("2027-03-01 23:59:59");
    // Still the same day, at its last second, so the six games count against the first player; the
    // second, who abandoned none, can still be matched.
    EXPECT_EQ(ask(players[0], "entra2v2").body, "0=2&AUTHOK=2");
    payGlove(players[0]);
    EXPECT_EQ(server.player(players[0].id()).gloves, 9) << "the app counts the glove of a barred request as spent";
    EXPECT_EQ(create(players[0]).body, "AUTHOK=2");
    EXPECT_TRUE(players[1].quickMatch(4, 1));

    // One second takes the clock past midnight. One more abandoned game would be the seventh if
    // the count went on, but is the first of the new day.
    now += 1s;
    seatTogether(players);
    players[0].abandon();
    EXPECT_TRUE(players[0].quickMatch(2, 1)) << "yesterday's count was carried over";
}

TEST_F(Matching, TheHundredAndFirstAutomaticPlayClosesMatching) {
    overHttp();
    auto anna = account("Anna");
    // The server has to add the reports up: five of 20 make 100, which is still allowed, and one
    // more play makes 101. Were only the latest report kept, the last one would count as 1.
    const auto report = [&](int plays) { anna.base("sp", "UPDATETIMER", {{"fbid", anna.id()}, {"numtimer", plays}}); };
    for (int hand = 0; hand < 5; ++hand)
        report(20);
    EXPECT_TRUE(anna.quickMatch(2, 1));
    report(1);
    EXPECT_FALSE(anna.quickMatch(2, 1));
}

} // namespace

} // namespace briscola::players
