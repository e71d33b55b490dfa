#include "tests/server/ServerFixture.h"

namespace briscola::players {

namespace {

using testing::ElementsAre;

class Forfeit : public ServerFixture {
protected:
    Forfeit() { overHttp(); }

    std::vector<int> gains(const Players& players) {
        std::vector<int> gains;
        for (const auto& player : players)
            gains.push_back(points(player) - kStartingPoints);
        return gains;
    }
};

TEST_F(Forfeit, AbandoningSettlesAtOnceAndCostsOnlyTheOneWhoLeft) {
    Players players = fullTable(4);
    players[1].abandon();
    EXPECT_THAT(gains(players), ElementsAre(2, -2, 2, 0));

    const Reply presence = players[0].keepAlive();
    EXPECT_EQ(presence["4"], 0);
    EXPECT_EQ(presence["5"], 1);
    EXPECT_FALSE(presence["-4"].present());
    EXPECT_EQ(players[3].keepAlive()["-4"], 1);

    EXPECT_FALSE(players[3].claim());
    EXPECT_TRUE(players[2].claim());
    EXPECT_FALSE(players[0].claim());
    players[1].abandon();
    players[0].abandon();
    EXPECT_THAT(gains(players), ElementsAre(2, -2, 2, 0));
}

TEST_F(Forfeit, LeavingATableThatHasJustFilledIsLeavingAtOnce) {
    Players players = accounts(2);
    players[0].quickMatch(2, 1, /*glove=*/true);
    players[1].quickMatch(2, 1);
    players[0].leave();

    players[1].step();
    EXPECT_EQ(players[1].ending(), Ending::WonByForfeit);
    EXPECT_THAT(gains(players), ElementsAre(-4, 2));
}

TEST_F(Forfeit, AClaimNeedsMoreThanFortySecondsOfSilence) {
    server.random.rigLeader(2);
    Players players = fullTable(2);
    now += 20s;
    ASSERT_EQ(players[1].sendMove(firstSortedCard(players[1].hand()))["-1"], 0);
    const std::string lastSign = players[0].keepAlive()["-1"].text();

    now += 40s;
    EXPECT_FALSE(players[0].claim()) << "a move is a sign of life";
    now += 1s;
    EXPECT_EQ(players[0].keepAlive()["1"], lastSign);
    EXPECT_TRUE(players[0].claim());

    EXPECT_THAT(gains(players), ElementsAre(2, -2));
    EXPECT_EQ(players[1].keepAlive()["-4"], 1);
    EXPECT_FALSE(players[1].claim());
    EXPECT_EQ(server.game(players[0].gameId()).state, GameState::Forfeited);
}

TEST_F(Forfeit, ATurnLetPassForLongIsSilenceThoughKeepAlivesGoOn) {
    server.random.rigLeader(2);
    Players players = fullTable(2);
    wait(players, 80s);
    const std::string lastSign = players[0].keepAlive()["-1"].text();
    wait(players, 40s);
    EXPECT_FALSE(players[0].claim()) << "two minutes are allowed for a turn";

    wait(players, 1s);
    const Reply presence = players[0].keepAlive();
    EXPECT_EQ(presence["1"], lastSign) << "so the app sees the seat as silent too";
    EXPECT_NE(presence["0"], lastSign);
    EXPECT_FALSE(players[1].claim()) << "waiting for a turn is no stalling";
    EXPECT_TRUE(players[0].claim());
    EXPECT_THAT(gains(players), ElementsAre(2, -2));
}

TEST_F(Forfeit, EveryMoveStartsTheAllowanceForATurnAgain) {
    server.random.rigLeader(2);
    Players players = fullTable(2);
    wait(players, 100s);
    ASSERT_EQ(players[1].sendMove(firstSortedCard(players[1].hand()))["-1"], 0);
    wait(players, 100s);
    ASSERT_EQ(players[0].sendMove(firstSortedCard(players[0].hand()))["-1"], 0);
    wait(players, 100s);
    EXPECT_FALSE(players[0].claim());
    EXPECT_FALSE(players[1].claim());
}

TEST_F(Forfeit, ASilentPartnerIsNoGroundForAClaimAndLosesAlone) {
    Players players = fullTable(4);
    players[2].silent = true;
    wait(players, 45s);

    EXPECT_FALSE(players[0].claim());
    EXPECT_TRUE(players[1].claim());
    wait(players, 30s);
    EXPECT_EQ(players[0].ending(), Ending::LostByForfeit);
    EXPECT_THAT(gains(players), ElementsAre(0, 2, -2, 2));
}

TEST_F(Forfeit, AGameThatEverybodyDesertsHasNoResult) {
    Players players = fullTable(2);
    Players patient = fullTable(2);
    patient[1].silent = true;
    wait(patient, 7min);

    EXPECT_EQ(server.game(players[0].gameId()).state, GameState::Deserted);
    EXPECT_FALSE(players[0].claim());
    EXPECT_THAT(gains(players), ElementsAre(0, 0));
    EXPECT_TRUE(patient[0].claim());
}

} // namespace

} // namespace briscola::players
