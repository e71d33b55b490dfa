#include "tests/server/ServerFixture.h"

namespace briscola::players {

namespace {

using testing::ElementsAre;
using Playing = ServerFixture;

Reply poll(ScriptedPlayer& player, int known) {
    return player.base("ql", "getplayermove", {{"GAMEID", player.gameId()}, {"MATCHIDX", 1}, {"MOVEIDX", known}});
}

Reply handInfo(ScriptedPlayer& player, int number) {
    return player.base("q", "getGRInfo", {{"GAMEID", player.gameId()}, {"matchidx", number}});
}

TEST_F(Playing, AGameAtTheAppsPaceNeedsNoFailedRequest) {
    Players players{server.account("Anna"), server.guest()};
    server.random.rigGame(2, 1, {2});
    for (auto& player : players)
        ASSERT_TRUE(player.quickMatch(2, 1));

    const auto start = now;
    stepUntil(players, [&] {
        now += 100ms;
        return players[0].over() && players[1].over();
    });

    EXPECT_GT(now - start, 1min);
    EXPECT_EQ(players[1].ending(), Ending::Won);
    EXPECT_EQ(players[0].failures() + players[1].failures(), 0);
    EXPECT_EQ(points(players[0]), kStartingPoints - 2);
    EXPECT_EQ(points(players[1]), kStartingPoints + 2);
}

TEST_F(Playing, TheMovesAloneDealEachHandAndSettleTheGame) {
    server.random.rigGame(4, 3, {2, kDrawn, 1, 1});
    Players players = fullTable(4, 2);
    for (auto& player : players)
        player.sendsReports = false;
    EXPECT_EQ(handInfo(players[0], 2).body, "-1=0");

    playOut(players);

    std::vector<std::string> hands;
    for (int number = 1; number <= 4; ++number) {
        const Reply info = handInfo(players[0], number);
        hands.push_back("led by " + info["dealer"].text() + " at " + info["score1"].text() + info["score2"].text());
    }
    EXPECT_THAT(hands, ElementsAre("led by 3 at 00", "led by 4 at 01", "led by 1 at 01", "led by 2 at 11"));
    const auto game = server.game(players[0].gameId());
    EXPECT_EQ(game.state, GameState::PlayedOut);
    EXPECT_THAT(game.score, ElementsAre(2, 1));
    EXPECT_EQ(points(players[2]), kStartingPoints + 2);
    EXPECT_EQ(points(players[3]), kStartingPoints - 2);
}

TEST_F(Playing, FalseAndRepeatedReportsChangeNothing) {
    server.random.rigGame(2, 1, {2});
    Players players = fullTable(2);
    auto& liar = players[0];
    const auto lie = [&] {
        const std::string before = server.snapshot();
        const Variables claims{{"GAMEID", liar.gameId()}, {"p1", liar.id()}, {"PWIN", liar.id()},
                               {"PLAYERID", liar.id()},   {"score1", 120},   {"SCORE1", 1},
                               {"MATCHIDX", 1},           {"punti", 99},     {"isadd", 1}};
        for (const char* report : {"UPDATEGAMEMATCH", "GAMEOVER", "GAMEOVERCAMP"})
            EXPECT_TRUE(liar.base("sp", report, claims).ok()) << report;
        EXPECT_TRUE(liar.phone("compensaClass", claims).ok());
        EXPECT_FALSE(liar.claim());
        EXPECT_EQ(server.snapshot(), before);
    };
    lie();
    playOut(players);
    lie();
    EXPECT_EQ(points(liar), kStartingPoints - 2);
}

TEST_F(Playing, AMoveNeedsTheTurnAndTheCardAndIsStoredOnce) {
    server.random.rigLeader(1);
    Players players = accounts(2);
    server.random.rigDeck(orderedDeck());
    const Card first = orderedDeck()[0];
    const Card opponents = orderedDeck()[3];
    players[0].quickMatch(2, 1);
    EXPECT_EQ(players[0].sendMove(first)["-1"], "The game is not in play");
    players[1].quickMatch(2, 1);

    EXPECT_EQ(players[1].sendMove(opponents)["-1"], "It is not your turn");
    EXPECT_EQ(players[0].sendMove(opponents)["-1"], "You do not hold that card");
    EXPECT_EQ(poll(players[1], 0).body, "-2=0");

    EXPECT_EQ(players[0].sendMove(first)["-1"], 0);
    EXPECT_EQ(players[0].sendMove(first)["-1"], "Duplicate entry");
    EXPECT_EQ(players[0].sendMove(orderedDeck()[1])["-1"], "It is not your turn");
    EXPECT_EQ(poll(players[1], 0).body, "0=" + first.code() + "11");
}

TEST_F(Playing, TheLastCardSentAgainIsADuplicateAndPaysNothingTwice) {
    Players players = fullTable(2);
    playOut(players);
    const auto last = players[0].hand().plays().back();
    auto& sender = players.at(last.seat - 1);
    const std::string before = server.snapshot();

    const Reply again = sender.base("spl", "INSERTMOVEGAME",
                                    {{"GAMEID", sender.gameId()},
                                     {"PLAYERID", sender.id()},
                                     {"PLAYERTYPE", last.seat},
                                     {"MOVE", last.card.code()},
                                     {"MOVEIDX", kDeckSize},
                                     {"MATCHIDX", sender.handNumber()}});

    EXPECT_EQ(again["-1"], "Duplicate entry");
    EXPECT_EQ(server.snapshot(), before);
}

TEST_F(Playing, APollStopsAtTheEndOfTheTrick) {
    Players players = fullTable(4);
    stepUntil(players, [&] { return players[0].cardsPlayed() >= 8; });

    EXPECT_EQ(poll(players[0], 0).rows().size(), 4U);
    EXPECT_EQ(poll(players[0], 3).rows().size(), 1U);
    const auto rest = poll(players[0], 5).rows();
    ASSERT_EQ(rest.size(), 3U);
    EXPECT_EQ(server::Hand::parseMove(rest[0][0]), players[0].hand().plays().at(5));
}

TEST_F(Playing, ChatReachesTheWholeTableOnceAndNoOtherTable) {
    Players players = fullTable(4);
    Players others = fullTable(4);
    EXPECT_TRUE(players[0].say("Hai Bris?").ok());
    wait(players, 4s);
    EXPECT_TRUE(players[2].say("Si").ok());
    EXPECT_EQ(players[2].say("Buy cheap gloves").status, 400);
    wait(players, 4s);
    wait(others, 4s);

    using Line = ScriptedPlayer::ChatLine;
    for (const auto& player : players)
        EXPECT_THAT(player.chat(), ElementsAre(Line{players[0].id(), "Hai Bris?"}, Line{players[2].id(), "Si"}));
    EXPECT_TRUE(others[0].chat().empty());
    const Reply all = players[1].base("ql", "getChatGame", {{"pid", players[1].id()}, {"gid", players[1].gameId()}});
    EXPECT_THAT(all.rows().at(0), ElementsAre("2027-3-1 10:00:00", "Hai Bris?", players[0].id(), "1", "Player 1",
                                              std::to_string(players[0].gameId())));
}

} // namespace

} // namespace briscola::players
