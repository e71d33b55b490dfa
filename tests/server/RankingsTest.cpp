/*
 * Checks the score ladders and the weekly championship from the client's side: requests go through
 * scripted players and the replies are compared as rows, variables or raw bodies. The fixture's
 * clock drives the championship tests and the month and week ladders, so setClock has to come
 * before the action it is meant to date. Ladder scores are written straight to the database, while
 * championship points come from matches that are played out, abandoned or claimed. Championship
 * points reach the general ladder only after the championship closes, which several tests check by
 * reading both.
 */
#include "tests/server/Engines.h"

#include "server/storage/Database.h"
#include "server/storage/Standings.h"

namespace briscola::players {

namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;

/// One field of every row.
Row column(const Reply& reply, std::size_t field) {
    // A Row serves here as a plain list of strings, so a reply without rows gives an empty list. A
    // row too short for the field throws from at() instead of reading past its end.
    Row values;
    for (const Row& row : reply.rows())
        values.push_back(row.at(field));
    return values;
}

// The friend list is sent with the other ladder queries too, as an empty string unless the caller
// gives one.
Reply ladder(Client& player, const std::string& query, const std::string& friends = "") {
    return player.base("q", query, {{"pid", player.id()}, {"friendlist", friends}});
}

class Ladders : public OnBothEngines {
protected:
    static constexpr std::size_t kId = 3, kPoints = 4, kPlace = 5;

    // Writes points without playing a game. The gain is dated with the fixture's current time, cut
    // to whole seconds, and that date decides the month and week it counts for.
    void gain(const Client& player, int points) {
        server.service().database().transact(server::Access::Write, [&](server::Transaction& sql) {
            server::addPoints(sql, player.id(), points, std::chrono::floor<std::chrono::seconds>(now));
        });
    }
};
INSTANTIATE_FOR_BOTH_ENGINES(Ladders);

TEST_P(Ladders, APageIsTheTopTwentyOrTwentyFromJustAboveThePlayer) {
    Players players = accounts(30);
    // Integer division gives scores 0 to 9, so places 1 to 3 hold 1309, 4 to 6 hold 1308, and 19
    // to 21 hold 1303. The page of twenty therefore ends in the middle of a tie.
    for (int i = 0; i < 30; ++i)
        gain(players[i], i / 3); // Three players on every score.
    // The guest's 100 points would top the ladder if guests were ranked, yet the first row below
    // is still 1309.
    gain(server.guest(), 100);

    const Reply top = ladder(players[0], "GetLadderY");
    ASSERT_EQ(top.rows().size(), 20U);
    EXPECT_THAT(top.rows()[0], ElementsAre(_, _, _, _, "1309", "1", _));
    EXPECT_THAT(top.rows()[19], ElementsAre(_, _, _, _, "1303", "20", _));

    // Players 21 to 23 gained 7 points each and share places 7 to 9. Their pages start three
    // places higher, which puts the asker at row index 3.
    for (auto& player : std::span(players).subspan(21, 3)) {
        const Reply around = ladder(player, "GetLadderYMypos");
        ASSERT_EQ(around.rows().size(), 20U);
        const Row mine = around.rows()[3];
        EXPECT_EQ(mine[kId], player.id());
        for (const Row& row : around.rows()) {
            // Tied players must keep the same order in both queries, or pages would repeat or skip
            // someone. For the player at place 7 the page starts at place 4, which must equal row
            // 3 of the top page.
            if (const int place = std::stoi(row[kPlace]); place <= 20) {
                EXPECT_EQ(row, top.rows().at(place - 1));
            }
        }
    }
    // This player is among the first three, so there are not three places above to show and the
    // page starts at place 1.
    EXPECT_EQ(ladder(players[29], "GetLadderYMypos").body, top.body);
}

TEST_P(Ladders, MonthAndWeekCountWhatWasGainedInThem) {
    Players players = accounts(3);
    // The three moments straddle two borders: February to March, and Sunday 7 March to Monday 8
    // March, when a new week begins.
    setClock("2027-02-28 23:59:59");
    gain(players[0], 10);
    setClock("2027-03-07 23:59:59");
    gain(players[1], 6);
    setClock("2027-03-08 00:00:00");
    gain(players[1], -2);
    gain(players[2], 2);

    EXPECT_THAT(column(ladder(players[0], "GetLadderY"), kPoints), ElementsAre("1310", "1304", "1302"));
    // March holds 6 - 2 = 4 for the second player and 2 for the third. The asker gained only in
    // February and is left out, even from a page centred on them.
    EXPECT_THAT(column(ladder(players[0], "GetLadderMMypos"), kPoints), ElementsAre("4", "2"));
    EXPECT_THAT(column(ladder(players[0], "GetLadderW"), kPoints), ElementsAre("2", "-2"));

    // The list holds a duplicate, an unknown id and a guest. Only one row comes of it, plus the
    // asker, who is listed among friends even with 0 points for the month.
    const std::string friends = players[1].id() + ",404," + players[1].id() + "," + server.guest().id();
    EXPECT_THAT(ladder(players[0], "FGetLadderM", friends).rows(),
                ElementsAre(ElementsAre("Player 2", _, _, players[1].id(), "4", "1", "0", _),
                            ElementsAre("Player 1", _, _, players[0].id(), "0", "2", "0", _)));
    EXPECT_THAT(column(ladder(players[2], "FGetLadderY"), kId), ElementsAre(players[2].id()));
    EXPECT_THAT(players[0].base("q", "getVotiRicevuti", {{"FBID", players[0].id()}}).rows(), IsEmpty());
}

// A championship is identified by the date of its Monday written as one number, here 20270301.
constexpr int kFirstWeek = 2027'03'01;

// PLAYERID and CAMPID are set last. The id stays that of the first week even when a test has moved
// on to a later one.
Reply ask(Client& player, const std::string& request, Variables variables = {}) {
    return player.base("sp", request, variables.set("PLAYERID", player.id()).set("CAMPID", kFirstWeek));
}

// Pairs two players in one championship game. A failed ASSERT here returns only from this helper,
// so the calling test carries on.
void meet(std::span<ScriptedPlayer> pair) {
    ASSERT_TRUE(pair[0].championshipMatch() && pair[1].championshipMatch());
    ASSERT_EQ(pair[0].gameId(), pair[1].gameId());
}

using ChampionshipWeek = OnBothEngines;
// The alias gives these tests a suite name of their own on the shared fixture.
INSTANTIATE_FOR_BOTH_ENGINES(ChampionshipWeek);

TEST_P(ChampionshipWeek, RunsFromRegistrationToThePalmares) {
    constexpr std::size_t kName = 0, kPoints = 2;
    overHttp();
    Players players = accounts(4);
    auto& first = players[0];
    auto& second = players[1];
    auto& third = players[2];
    auto& idle = players[3];
    EXPECT_EQ(ask(first, "getCampCurr").variables, (Variables{{"ID", kFirstWeek},
                                                              {"START_DATE", "2027-3-1 00:00:00"},
                                                              {"END_DATE", "2027-3-5 22:00:00"},
                                                              {"DAYS", "1:2:3:4:5"},
                                                              {"START_HOUR1", 13},
                                                              {"START_HOUR2", 21},
                                                              {"NUM_GAMES_MAX", 50},
                                                              {"NUM_GAMES_MAX_PLAYER", 50},
                                                              {"POINTS_FACTOR", 2},
                                                              {"terminato", 0},
                                                              {"STATUS", 1}}));
    // Registers ahead of the first window, which fixes the 10:00 date that later decides a tie.
    EXPECT_EQ(ask(third, "entraCamp").body, "0=n&NUMG=1&NUM_GAMES=0&POINTS=0&TERMINATO=0");
    EXPECT_EQ(ask(first, "getMyHistory").body, "-1=norow");

    setClock("2027-03-01 13:00:00");
    server.random.rigGame(2, 1, {kDrawn, 1});
    meet(std::span(players).first(2));
    playOut(std::span(players).first(2));
    EXPECT_EQ(ask(first, "refreshUserInfoCamp").body, "NUM_GAMES=1&POINTS=2");
    // The 2 points count in the championship alone for now; the general score has not moved.
    EXPECT_EQ(points(first), kStartingPoints);

    // A game begun in the last minute still counts.
    setClock("2027-03-05 21:59:50");
    server.random.rigGame(2, 1, {2});
    meet(std::span(players).subspan(1, 2));
    setClock("2027-03-05 22:01:00");
    playOut(std::span(players).subspan(1, 2));
    // Players 3 and 1 both have 2 points, and the earlier date goes first. Players 1 and 2 never
    // sent entraCamp: their first match registered them, hence 13:00.
    EXPECT_THAT(ask(idle, "getladderCampionatoParziale").rows(),
                ElementsAre(Row{"Player 3", third.id(), "2", "1", "2027-3-1 10:00:00"},
                            Row{"Player 1", first.id(), "2", "2", "2027-3-1 13:00:00"},
                            Row{"Player 2", second.id(), "0", "3", "2027-3-1 13:00:00"}));
    EXPECT_EQ(ask(idle, "entraCamp")["NUMG"], 3) << "it is too late to register";

    // The final ranking is asked for twenty minutes after play ends, the moment the status turns
    // to 3 in the timetable test.
    setClock("2027-03-05 22:20:00");
    const Reply official = ask(second, "getladderCampionatoFinale", {{"miapos", 1}});
    EXPECT_THAT(column(official, kName), ElementsAre("Player 3", "Player 1", "Player 2"));
    EXPECT_THAT(column(official, kPoints), ElementsAre("2", "2", "0"));

    setClock("2027-03-08 09:00:00");
    EXPECT_EQ(ask(first, "getCampCurr")["ID"], 2027'03'08);
    // The request still carries the first week's id, but the answer is for the current
    // championship, which nobody has entered.
    EXPECT_EQ(ask(first, "getladderCampionatoParziale").body, "-1=norow");
    EXPECT_THAT(ask(first, "getMyHistory").rows(), ElementsAre(Row{"2027-3-1 00:00:00", "2", "2"}));
    // Closing pays championship points times POINTS_FACTOR: 2 x 2 = 4 on top of 1300 for the two
    // winners.
    EXPECT_THAT(column(ladder(first, "GetLadderY"), 4), ElementsAre("1304", "1304", "1300", "1300"));
}

TEST_P(ChampionshipWeek, ThePartialRankingIsSharedAndFollowsEveryChangeWhicheverServerMadeIt) {
    constexpr std::size_t kPoints = 2;
    setClock("2027-03-01 13:00:00");
    Players players = accounts(4);
    const auto standings = [&](Client& asker) { return ask(asker, "getladderCampionatoParziale"); };
    meet(std::span(players).first(2));
    // Both players are ranked with 0 points as soon as they are matched, before the game ends.
    EXPECT_THAT(column(standings(players[3]), kPoints), ElementsAre("0", "0"));
    playOut(std::span(players).first(2));
    EXPECT_THAT(column(standings(players[3]), kPoints), ElementsAre("2", "0"));
    EXPECT_EQ(standings(players[0]).body, standings(players[3]).body);

    // A second server on the same database and clock. The registration goes through it, while the
    // ranking is read from the first server, which must notice a change it did not make itself.
    TestServer other([this] { return now; }, {.db = db()}, 2);
    players[2].setTransport(other.transport());
    ask(players[2], "entraCamp");
    EXPECT_THAT(column(standings(players[3]), kPoints), ElementsAre("2", "0", "0"));
}

TEST_P(ChampionshipWeek, IsClosedOnceByWhicheverServerComesUpAfterIt) {
    setClock("2027-03-02 21:00:00");
    Players players = accounts(2);
    meet(players);
    players[1].abandon();

    // Weeks pass with no server closing the championship. The first housekeeping afterwards must
    // settle the abandoned game as a win and pay 2 x 2 = 4 points.
    setClock("2027-04-14 08:00:00");
    TestServer other([this] { return now; }, {.db = db()}, 2);
    other.service().housekeep();
    EXPECT_EQ(points(players[0]), kStartingPoints + 4);
    // The first server now gets its own chances to close the same championship, and the score must
    // not rise a second time.
    server.service().housekeep();
    ask(players[0], "getCampCurr");

    EXPECT_EQ(points(players[0]), kStartingPoints + 4);
    EXPECT_EQ(points(players[1]), kStartingPoints);
    // The payment is dated within the championship's month, not on the April day it was made.
    EXPECT_THAT(ladder(players[0], "GetLadderM").rows(), IsEmpty()) << "the points were won in March";
}

using Championship = ServerFixture;

TEST_F(Championship, TheTimetableDecidesStatusAndPlay) {
    struct Case {
        std::string moment;
        Value status;
        std::string refusal; ///< Empty while a window is open.
    };
    auto anna = account("Anna");
    // Windows include their first second and exclude their last: 13:00:00 is open, 14:00:00 is
    // not. In a refusal, h is the hour of the next window, and q is 1 if that is later the same
    // day, 2 if the next day, 3 once play has ended and 4 from 22:20 on. The empty status on
    // Sunday means the reply has no STATUS but a "0" variable instead.
    for (const auto& [moment, status, refusal] : std::vector<Case>{{"2027-03-01 12:59:59", 1, "0=99&h=13&q=1"},
                                                                   {"2027-03-01 13:00:00", 1, ""},
                                                                   {"2027-03-01 14:00:00", 1, "0=99&h=21&q=1"},
                                                                   {"2027-03-04 22:00:00", 1, "0=99&h=13&q=2"},
                                                                   {"2027-03-05 21:59:59", 1, ""},
                                                                   {"2027-03-05 22:00:00", 2, "0=99&h=13&q=3"},
                                                                   {"2027-03-05 22:19:59", 2, "0=99&h=13&q=3"},
                                                                   {"2027-03-05 22:20:00", 3, "0=99&h=13&q=4"},
                                                                   {"2027-03-06 23:59:59", 3, "0=99&h=13&q=4"},
                                                                   {"2027-03-07 00:00:00", {}, "0=99&h=13&q=4"}}) {
        SCOPED_TRACE(moment);
        setClock(moment);
        const Reply current = ask(anna, "getCampCurr");
        EXPECT_EQ(current["STATUS"], status);
        EXPECT_EQ(current["0"].present(), !status.present());
        EXPECT_EQ(ask(anna, "getCampTerminato")["0"], status == 1 ? 1 : 0);
        // The client sends a timetable of its own, which must have no effect: 12:59:59 is refused
        // despite a STARTHOUR1 of 12.
        const Reply match = ask(anna, "entra1v1campionato", {{"STARTHOUR1", 12}, {"STARTHOUR2", 22}, {"DAYS", "6:7"}});
        // An open window answers with a GAMEID even though no rival is waiting; that body varies,
        // so it is compared as an empty refusal.
        EXPECT_EQ(match["GAMEID"].present() ? "" : match.body, refusal);
    }
}

TEST_F(Championship, FiftyGamesAreTheLimitAndAFreeLeaveIsNotOne) {
    setClock("2027-03-01 13:00:00");
    auto anna = account("Anna");
    anna.championshipMatch();
    // Leaving before a rival arrives is free, and a second leave finds nothing to leave.
    EXPECT_EQ(anna.leave()["0"], 1);
    EXPECT_EQ(anna.leave().body, "-1=0");

    for (int game = 0; game < 50; ++game) {
        auto rival = account("Rival");
        ASSERT_TRUE(anna.championshipMatch() && rival.championshipMatch());
        // With both seated, leave answers 99 rather than 1, so the rival has to abandon before
        // Anna can claim the win.
        ASSERT_EQ(rival.leave()["0"], 99);
        rival.abandon();
        ASSERT_TRUE(anna.claim());
    }
    // The limits sent by the client do not raise the real one of 50. The count stands at exactly
    // 50, so the free leave was not included, and 50 wins at 2 points make 100.
    EXPECT_EQ(ask(anna, "entra1v1campionato", {{"MAXNUMGAMES", 999}, {"MAXNUMGAMESPLAYER", 999}}).body, "0=98");
    EXPECT_EQ(ask(anna, "refreshUserInfoCamp").body, "NUM_GAMES=50&POINTS=100");
    auto guest = server.guest();
    EXPECT_EQ(ask(guest, "entra1v1campionato").status, 403);
}

} // namespace

} // namespace briscola::players
