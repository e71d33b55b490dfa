#include "tests/server/Engines.h"
#include "tests/server/ImpatientServer.h"

#include "common/Text.h"
#include "server/storage/Database.h"
#include "server/storage/Games.h"

#include <csignal>
#include <future>
#include <latch>
#include <set>
#include <span>
#include <thread>

namespace briscola::players {

namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;

using BadInput = ServerFixture;

TEST_F(BadInput, IsRefusedInOneLineAndChangesNothing) {
    server.random.rigLeader(1);
    Players players = fullTable(2);
    Players others = fullTable(2);
    auto& sender = players[0];
    const std::string me = sender.id();
    const std::string game = "&GAMEID=" + std::to_string(sender.gameId());
    const std::string otherId = std::to_string(others[0].gameId());
    const std::string otherGame = "&GAMEID=" + otherId;
    const std::string sp = "REQUEST=dl&dlRequest=sp&storeprocedure=";
    const std::string q = "REQUEST=dl&dlRequest=q&query=";
    const std::string poll = "REQUEST=dl&dlRequest=ql&query=getplayermove&MATCHIDX=1&MOVEIDX=0";
    // A sound move. Of equal names the last one counts, so a case spoils it by appending.
    const std::string move =
        "REQUEST=dl&dlRequest=spl&storeprocedure=INSERTMOVEGAME&MATCHIDX=1&MOVEIDX=1&PLAYERTYPE=1" + game +
        "&PLAYERID=" + me + "&MOVE=" + firstSortedCard(sender.hand()).code();

    struct Case {
        int status;
        std::string body;
        std::string path;
    };
    const std::vector<Case> cases{
        {400, ""},
        {400, "%zz=1"},
        {400, "storeprocedure=ping"},
        {400, "REQUEST=dl&dlRequest=&storeprocedure=ping"},
        {404, sp + "DROP+TABLE+players"},
        {404, sp + "getOnlinPl"},
        {404, "storeprocedure=KEEPALIVE", "m_index.php"},
        {404, "storeprocedure=ping", "index.php"},
        {413, move + "&padding=" + std::string(20000, 'x')},
        {400, poll},
        {400, poll + "&GAMEID=1+OR+1=1"},
        {400, poll + "&GAMEID=99999999999999999999"},
        {400, poll + game + "&MOVEIDX=-1"},
        {400, move + "&MOVEIDX=41"},
        {400, move + "&MATCHIDX=NaN"},
        {400, move + "&PLAYERTYPE=5"},
        {400, move + "&MOVE=x1"},
        {400, "storeprocedure=entra1v1&ws=4&PLAYERID=" + me, "m_index.php"},
        {400, "storeprocedure=checkuser&fbid=%00%27", "m_index.php"},
        {400, sp + "CREATEGAME_1&ws=1&gtype=3&p1=" + me},
        {400, sp + "CREATEGAME_1&ws=1&gtype=1&isPassword=1&p1=" + me},
        {400, sp + "UPDATETIMER&numtimer=-5&fbid=" + me},
        {400, sp + "ACQUISTAGUANTI&NUMGUANTI=1&CREDITI=-50&PID=" + me},
        {400, q + "setUserDeck&DECKTYPE=Z&PLAYERID=" + me},
        {400, q + "FGetLadderY&friendlist=1)+OR+(1&pid=" + me},
        {404, sp + "entraCamp&CAMPID=20270302&PLAYERID=" + me},
        {404, sp + "entraCamp&CAMPID=20270308&PLAYERID=" + me},
        {403, move + "&PLAYERID=" + players[1].id()},
        {403, move + "&PLAYERTYPE=2"},
        {403, move + otherGame},
        {403, poll + otherGame},
        {403, poll + "&GAMEID=777"},
        {403, q + "getGRInfo" + otherGame},
        {403, sp + "ABBANDONA&PLAYERPOS=2" + game},
        {403, sp + "ABBANDONA&PLAYERPOS=1" + otherGame},
        {403, sp + "KEEPALIVE&PLAYERPOS=2&PLAYERID=" + me + game},
        {403, sp + "GAMEOVER&VTAV=1&POS=1&p1=" + me + otherGame},
        {403, "REQUEST=dl&dlRequest=ql&query=getChatGame&pid=" + me + "&gid=" + otherId},
        {403, "REQUEST=dl&dlRequest=spl&storeprocedure=insertChatMsgGame&chatmsg=No&userId=" + me + "&gid=" + otherId},
        {403, "storeprocedure=sottraiGuanto&PLAYERID=" + players[1].id(), "m_index.php"},
    };

    const std::string before = server.snapshot();
    for (const auto& [status, body, path] : cases) {
        const Reply reply = sender.post(path, body);
        EXPECT_EQ(reply.status, status) << body.substr(0, 200);
        EXPECT_THAT(reply.body, testing::MatchesRegex("[^\n]+\n"));
    }
    EXPECT_EQ(sender.post("", sp + "leaveTable&PPOS=2" + game).body, "0=NOK");
    EXPECT_EQ(sender.post("", sp + "leaveTable&PPOS=1" + otherGame).body, "0=NOK");
    EXPECT_EQ(server.handle({"POST", "/briscola/", move, "briscola_session=guess"}).status, 401);
    Client stranger(server.transport());
    EXPECT_EQ(stranger.post("", move).status, 401);
    EXPECT_EQ(stranger.post("", sp + "CREATEGAME_1&ws=1&gtype=1&p1=" + me)["@AUTHOK"], 0);
    EXPECT_EQ(server.snapshot(), before);

    EXPECT_EQ(sender.post("", move).body, "-1=0");
    playOut(others);
}

class StorageFault : public ServerFixture {
protected:
    /// Runs `action` with its first statement failing, then with its second, and so on until it gets through.
    void failEachStatementOf(
        const std::function<void()>& action, const std::function<void()>& afterFailure = [] {}) {
        const std::string before = server.snapshot();
        for (int nth = 1;; ++nth) {
            server.failStatement(nth);
            action();
            if (server.faultPending())
                break;
            ++faults;
            afterFailure();
            ASSERT_EQ(server.snapshot(), before) << "at statement " << nth;
        }
        server.failStatement(0);
    }

    /// A player whose every request is put through that.
    ScriptedPlayer unluckyPlayer() {
        const auto transport = [this](const server::HttpRequest& request) {
            server.service().housekeep();
            server::HttpResponse response;
            failEachStatementOf([&] { response = server.handle(request); },
                                [&] {
                                    EXPECT_EQ(response.status, 503) << request.body;
                                    EXPECT_EQ(response.setCookie, "");
                                });
            return response;
        };
        ScriptedPlayer player(
            transport, [this] { return now; }, Pace::instant());
        player.signIn("Unlucky");
        return player;
    }

    int faults = 0;
};

TEST_F(StorageFault, EveryRequestOfAGameIsWholeOrAbsent) {
    Players players{unluckyPlayer(), unluckyPlayer()};
    for (auto& player : players)
        ASSERT_TRUE(player.quickMatch(2, 2, /*glove=*/true));
    playOut(players);

    for (const auto& player : players) {
        EXPECT_EQ(points(player), kStartingPoints + (player.ending() == Ending::Won ? 4 : -4));
        EXPECT_EQ(server.player(player.id()).gloves, 9);
        EXPECT_EQ(player.failures(), 0);
    }
    EXPECT_GT(faults, 2 * kDeckSize);
}

TEST_F(StorageFault, EveryOtherRequestThatWritesIsWholeOrAbsent) {
    Players players{unluckyPlayer(), unluckyPlayer(), unluckyPlayer(), unluckyPlayer()};
    auto& first = players[0];
    server.editPlayer(first.id(), [](server::Player& player) { player.coins = 50; });
    EXPECT_EQ(first.base("sp", "ACQUISTAGUANTI", {{"PID", first.id()}, {"NUMGUANTI", 1}, {"CREDITI", 50}})["result"],
              1);
    EXPECT_TRUE(first.base("sp", "firstLogin", {{"FINAL", first.id()}}).ok());
    EXPECT_TRUE(first.base("q", "setUserDeck", {{"PLAYERID", first.id()}, {"DECKTYPE", "P"}}).ok());
    EXPECT_TRUE(first.base("sp", "UPDATETIMER", {{"fbid", first.id()}, {"numtimer", 3}}).ok());
    players[3].signInAsGuest();

    ASSERT_TRUE(first.quickMatch(2, 1));
    EXPECT_EQ(first.leave()["0"], "OK");
    seatTogether(players);
    EXPECT_TRUE(first.say("No").ok());
    EXPECT_TRUE(first.abandon().ok());
    EXPECT_TRUE(players[1].claim());

    const server::Player stored = server.player(first.id());
    EXPECT_EQ(std::tie(stored.gloves, stored.coins, stored.automaticPlays, stored.abandonedGames, stored.points),
              std::tuple(11, 0, 3, 1, kStartingPoints - 2));
    EXPECT_EQ(points(players[1]), kStartingPoints + 2);
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM chat"), 1);
}

TEST_F(StorageFault, AForfeitTheClosingOfTheChampionshipAndTheSweepAreWholeOrAbsent) {
    setClock("2027-03-05 21:30:00");
    Players players{unluckyPlayer(), unluckyPlayer()};
    ASSERT_TRUE(players[0].championshipMatch() && players[1].championshipMatch());
    now += 41s;
    ASSERT_TRUE(players[1].claim());
    const Players deserters = fullTable(2);

    setClock("2027-03-05 22:20:00");
    failEachStatementOf([&] {
        now += 1min; // Only a new minute brings the sweep for deserted games and old rows.
        server.service().housekeep();
    });
    EXPECT_EQ(points(players[1]), kStartingPoints + 4);
    EXPECT_EQ(server.game(deserters[0].gameId()).state, GameState::Deserted);
}

using Storage = OnBothEngines;
INSTANTIATE_FOR_BOTH_ENGINES(Storage);

TEST_P(Storage, WritesAreWholeOrAbsentWhereverTheyFail) {
    auto& database = server.service().database();
    const auto notes = [&] {
        std::int64_t count = -1;
        database.transact(server::Access::Read,
                          [&](server::Transaction& sql) { count = sql.number("SELECT COUNT(*) FROM notes"); });
        return count;
    };
    const auto insert = [](server::Transaction& sql, int from, int to) {
        for (int note = from; note < to; ++note)
            sql.execute("INSERT INTO notes VALUES (?)", note);
    };
    database.transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY CHECK (n >= 0))");
    });
    database.transact(server::Access::Write, [&](server::Transaction& sql) { insert(sql, 0, 1000); });
    EXPECT_EQ(notes(), 1000);

    // A statement that fails among many others, at the end of them, or before one that answers.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{-1, 2000}, {1500, 2000}, {2000, 3000}}) {
        bool answered = false;
        EXPECT_THROW(database.transact(server::Access::Write,
                                       [&](server::Transaction& sql) {
                                           insert(sql, 1000, 1500);
                                           insert(sql, from, to);
                                           sql.execute("INSERT INTO notes VALUES (-2)");
                                           answered = sql.number("SELECT COUNT(*) FROM notes") > 0;
                                       }),
                     server::StorageError);
        EXPECT_FALSE(answered);
        EXPECT_EQ(notes(), 1000);
    }
    database.transact(server::Access::Write, [&](server::Transaction& sql) { insert(sql, 1000, 1001); });
    EXPECT_EQ(notes(), 1001);
}

TEST_P(Storage, ContendedWritesEachSeeTheOnesBeforeAndOneRefusedOrLateChangesNothing) {
    auto& database = server.service().database();
    database.transact(server::Access::Write,
                      [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
    const bool postgres = GetParam() == "PostgreSQL";
    // Each takes the next number, and on PostgreSQL also notes the transaction that it ran in.
    const auto takeNext = [&](server::Transaction& sql) {
        sql.execute("INSERT INTO notes VALUES (?)", sql.number("SELECT COALESCE(MAX(n), -1) + 1 FROM notes"));
        return postgres ? sql.number("SELECT txid_current()") : 0;
    };

    // The first holds its transaction while the others come, and they wait behind it.
    std::promise<void> holding;
    auto first = std::async(std::launch::async, [&] {
        database.transact(server::Access::Contended, [&](server::Transaction& sql) {
            takeNext(sql);
            holding.set_value();
            std::this_thread::sleep_for(1s);
        });
    });
    holding.get_future().wait();
    constexpr int kOthers = 12;
    constexpr int kRefused = 5;
    std::vector<std::future<std::int64_t>> others;
    for (int other = 0; other < kOthers; ++other) {
        others.push_back(std::async(std::launch::async, [&, other] {
            std::int64_t transaction = 0;
            database.transact(server::Access::Contended, [&](server::Transaction& sql) {
                transaction = takeNext(sql);
                if (other == kRefused)
                    throw std::runtime_error("refused");
            });
            return transaction;
        }));
    }
    std::this_thread::sleep_for(200ms);
    {
        const server::Database::DeadlineScope impatient(std::chrono::steady_clock::now() + 100ms);
        EXPECT_THROW(database.transact(server::Access::Contended,
                                       [&](server::Transaction& sql) { sql.execute("INSERT INTO notes VALUES (-1)"); }),
                     server::StorageTimeout);
    }

    first.get();
    std::set<std::int64_t> transactions;
    for (int other = 0; other < kOthers; ++other) {
        if (other == kRefused)
            EXPECT_THROW(others[other].get(), std::runtime_error);
        else
            transactions.insert(others[other].get());
    }
    std::int64_t count = 0;
    std::int64_t last = 0;
    database.transact(server::Access::Read, [&](server::Transaction& sql) {
        count = sql.number("SELECT COUNT(*) FROM notes");
        last = sql.number("SELECT MAX(n) - MIN(n) FROM notes");
    });
    EXPECT_EQ(count, kOthers);
    EXPECT_EQ(last, kOthers - 1) << "a write missed one before it, or the late one was made";
    if (postgres) {
        EXPECT_EQ(transactions.size(), 1U) << "those that waited together ran in one transaction";
    }
}

using SeatNumber = decltype(server::Sitter::seat);

/// A table of `seats` seats where the players "1" to `sitting` sit, each in the seat of that number.
server::GameId tableWith(server::Database& database, int seats, int sitting) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    server::GameId game = 0;
    database.transact(server::Access::Write, [&](server::Transaction& sql) {
        game = server::insertGame(sql, {.seats = seats, .winScore = 1}, now).id;
        for (int seat = 1; seat <= sitting; ++seat)
            server::insertSitter(sql, game, {.seat = static_cast<SeatNumber>(seat), .player = std::to_string(seat)});
    });
    return game;
}

// Contended writes take no predicate locks, so the write that frees a seat meets them at the table's row.
TEST(ContendedOnPostgres, AWaitingTableThatSomebodyLeavesIsNeverStartedWithAnEmptySeat) {
    const Postgres postgres;
    server::Database database(postgres.url());
    const server::GameId game = tableWith(database, 4, 3);

    // The last player takes a seat as a quick match does, and waits, having read who sits there, while the first
    // player leaves.
    std::promise<void> read;
    std::promise<void> left;
    int attempts = 0;
    auto taking = std::async(std::launch::async, [&] {
        database.transact(server::Access::Contended, [&](server::Transaction& sql) {
            const auto sitters = server::sittersOf(sql, game);
            if (++attempts == 1) {
                read.set_value();
                left.get_future().wait();
            }
            SeatNumber free = 1;
            while (std::ranges::find(sitters, free, &server::Sitter::seat) != sitters.end())
                ++free;
            server::insertSitter(sql, game, {.seat = free, .player = "4"});
            if (sitters.size() == 3)
                sql.execute("UPDATE games SET state = ? WHERE id = ?", server::GameState::Playing, game);
            else
                server::touchGame(sql, game);
        });
    });
    read.get_future().wait();
    database.transact(server::Access::Write,
                      [&](server::Transaction& sql) { server::freeWaitingSeat(sql, game, "1"); });
    left.set_value();
    taking.get();

    std::vector<server::Sitter> sitters;
    std::optional<server::Game> found;
    database.transact(server::Access::Read, [&](server::Transaction& sql) {
        sitters = server::sittersOf(sql, game);
        found = server::findGame(sql, game);
    });
    EXPECT_EQ(attempts, 2) << "the taking of the seat met the leaving at the table's row";
    ASSERT_TRUE(found);
    EXPECT_EQ(found->state, server::GameState::Waiting);
    ASSERT_EQ(sitters.size(), 3U);
    EXPECT_EQ(sitters.front().player, "4") << "the seat freed is the first free one";
}

// As two processes do: the second waits for the first's turn, and then sees what it committed, though its own time is
// shorter than a session's and so sets limits of its own before its lock.
TEST(ContendedOnPostgres, EachSeesWhatAnotherProcessCommittedBeforeItsTurn) {
    const Postgres postgres;
    server::Database first(postgres.url());
    server::Database second(postgres.url());
    first.transact(server::Access::Write,
                   [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
    std::promise<void> written;
    auto running = std::async(std::launch::async, [&] {
        first.transact(server::Access::Contended, [&](server::Transaction& sql) {
            sql.execute("INSERT INTO notes VALUES (1)");
            sql.number("SELECT COUNT(*) FROM notes");
            written.set_value();
            std::this_thread::sleep_for(500ms);
        });
    });
    written.get_future().wait();
    std::int64_t seen = -1;
    {
        const server::Database::DeadlineScope shorter(std::chrono::steady_clock::now() + 5s);
        second.transact(server::Access::Contended,
                        [&](server::Transaction& sql) { seen = sql.number("SELECT COUNT(*) FROM notes"); });
    }
    running.get();
    EXPECT_EQ(seen, 1);
}

// A contended write commits without waiting for the disk, but is answered only once the disk has it.
TEST(ContendedOnPostgres, AnAnsweredWriteOutlivesACrashOfTheDatabaseThatComesRightAfter) {
    Postgres postgres;
    server::Database(postgres.url()).transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)");
    });
    constexpr int kCrashes = 3;
    for (int crash = 0; crash < kCrashes; ++crash) {
        {
            server::Database database(postgres.url());
            database.transact(server::Access::Contended,
                              [&](server::Transaction& sql) { sql.execute("INSERT INTO notes VALUES (?)", crash); });
            postgres.crash();
        }
        postgres.restart();
    }
    std::int64_t kept = 0;
    server::Database(postgres.url()).transact(server::Access::Read, [&](server::Transaction& sql) {
        kept = sql.number("SELECT COUNT(*) FROM notes");
    });
    EXPECT_EQ(kept, kCrashes);
}

/// Short, so that a stalled database is found out quickly.
constexpr auto kShortPatience = 500ms;
/// Far more than that and the grace that a database is given to refuse on its own, and far less than a wait that
/// nothing bounds.
constexpr auto kSoonEnough = 8s;

/// Holds, from a session of its own, the lock that contended writes take, until `release`.
class TurnHeld {
public:
    explicit TurnHeld(const Postgres& postgres)
        : _holder(server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 1min) {
        _holder.run("BEGIN");
        _holder.run("LOCK TABLE schema_version IN EXCLUSIVE MODE");
    }
    void release() { _holder.run("ROLLBACK"); }

private:
    server::Connection _holder;
};

/// Contended writes of the notes 0, 1, ..., each asked at `start` and its moment in `asked` and to be done `within`
/// that, while the turn of contended writes is held until `released`. Answers each one's outcome, "kept", "unknown" or
/// why it was refused, and how long after it was asked it came.
std::vector<std::pair<std::string, std::chrono::steady_clock::duration>>
contendedWrites(server::Database& database, const Postgres& postgres, std::span<const std::chrono::milliseconds> asked,
                std::chrono::milliseconds within, std::chrono::milliseconds released) {
    TurnHeld turn(postgres);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::future<std::pair<std::string, std::chrono::steady_clock::duration>>> answers;
    for (std::size_t write = 0; write < asked.size(); ++write) {
        answers.push_back(std::async(std::launch::async, [&, write] {
            std::this_thread::sleep_until(start + asked[write]);
            const server::Database::DeadlineScope scope(start + asked[write] + within);
            std::string outcome = "kept";
            try {
                database.transact(server::Access::Contended, [&](server::Transaction& sql) {
                    sql.execute("INSERT INTO notes VALUES (?)", static_cast<int>(write));
                    sql.number("SELECT COUNT(*) FROM notes");
                });
            } catch (const server::StorageOutcomeUnknown&) {
                outcome = "unknown";
            } catch (const server::StorageError& error) {
                outcome = error.what();
            }
            return std::pair(outcome, std::chrono::steady_clock::now() - start - asked[write]);
        }));
    }
    std::this_thread::sleep_until(start + released);
    turn.release();
    std::vector<std::pair<std::string, std::chrono::steady_clock::duration>> outcomes;
    for (auto& answer : answers)
        outcomes.push_back(answer.get());
    return outcomes;
}

// The lock is let go around the moment when a seat's time runs out, so that its commit comes in time and its wait
// for the disk after it: a seat that is kept is answered as taken, and one that is refused is nobody's, so that the
// next player is never dealt a game against a player who was told that there was no seat.
TEST(ContendedOnPostgres, ASeatIsAnsweredAsTakenExactlyWhenItIsKept) {
    const Postgres postgres;
    const auto now = std::chrono::system_clock::now();
    constexpr auto kPatience = 200ms;
    TestServer server([now] { return now; }, {.db = postgres.url(), .storagePatience = kPatience});
    const auto seatsOf = [&](const std::string& player) {
        std::int64_t seats = 0;
        server.service().database().transact(server::Access::Read, [&](server::Transaction& sql) {
            seats = sql.number("SELECT COUNT(*) FROM seats WHERE player_id = ?", player);
        });
        return seats;
    };
    // How long before the deadline the lock goes: in time to spare, in small steps around the deadline, and after it.
    std::vector<std::chrono::microseconds> released{100ms};
    for (auto before = 2500us; before >= 500us; before -= 100us)
        released.push_back(before);
    released.push_back(-50ms);
    std::vector<int> statuses;
    for (const auto before : released) {
        SCOPED_TRACE(before.count());
        ScriptedPlayer asking = server.account("Asking", Pace::instant());
        ScriptedPlayer next = server.account("Next", Pace::instant());
        TurnHeld turn(postgres);
        const auto start = std::chrono::steady_clock::now();
        auto asked = std::async(std::launch::async, [&] {
            return asking.phone("entra1v1", {{"PLAYERID", asking.id()}, {"ws", 1}});
        });
        std::this_thread::sleep_until(start + kPatience - before);
        turn.release();
        const Reply reply = asked.get();
        statuses.push_back(reply.status);
        EXPECT_EQ(seatsOf(asking.id()), reply.ok() ? 1 : 0) << "answered " << reply.status;
        // Takes the table that the one before reserved, if any, or leaves one waiting for the next try.
        EXPECT_TRUE(next.quickMatch(2, 1));
    }
    EXPECT_THAT(statuses, AllOf(Contains(200), Contains(503), Each(AnyOf(200, 503))));
}

// Three writes asked while the lock is held, two of them with too little time: each is answered by its own deadline
// and outcome, and the one that has time is kept though it ran in the same transaction as one that had not.
TEST(ContendedOnPostgres, EachWriteOfAGroupIsAnsweredByItsOwnDeadlineAndOutcome) {
    const Postgres postgres;
    server::Database database(postgres.url());
    database.transact(server::Access::Write,
                      [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
    constexpr auto kTime = 3s;
    // The first runs alone and times out; the other two wait together behind it.
    const std::array<std::chrono::milliseconds, 3> asked{0ms, 300ms, 2500ms};
    const auto outcomes = contendedWrites(database, postgres, asked, kTime, 3800ms);
    for (std::size_t write = 0; write < asked.size(); ++write) {
        SCOPED_TRACE(write);
        const auto [outcome, took] = outcomes[write];
        if (write + 1 < asked.size()) {
            EXPECT_NE(outcome, "kept");
            EXPECT_LT(took, kTime + 300ms) << "answered by its own deadline";
        } else {
            EXPECT_EQ(outcome, "kept");
        }
    }
    std::vector<std::int64_t> kept;
    database.transact(server::Access::Read,
                      [&](server::Transaction& sql) { kept = sql.rows<std::int64_t>("SELECT n FROM notes"); });
    EXPECT_EQ(kept, std::vector<std::int64_t>{2});
}

// Seats asked while the lock is held almost as long as the first of them may wait, and with a standby that never
// confirms a commit: each is answered within its own bound, whatever the deadlines of those it ran with, as of unknown
// outcome, for a failover to that standby would lose it.
TEST(ContendedOnPostgres, EachWriteOfAGroupIsAnsweredWithinItsOwnBound) {
    const Postgres postgres;
    server::Database database(postgres.url());
    database.transact(server::Access::Write,
                      [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
    server::Connection admin(server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 10s);
    admin.script("ALTER SYSTEM SET synchronous_standby_names = 'nobody'");
    admin.script("SELECT pg_reload_conf()");
    std::this_thread::sleep_for(200ms);
    const std::array<std::chrono::milliseconds, 3> asked{300ms, 800ms, 9300ms};
    const auto outcomes = contendedWrites(database, postgres, asked, server::kStoragePatience, 9500ms);
    for (std::size_t write = 0; write < asked.size(); ++write) {
        SCOPED_TRACE(write);
        EXPECT_EQ(outcomes[write].first, "unknown");
        EXPECT_LT(outcomes[write].second, server::kStoragePatience + server::kOutcomePatience + 300ms);
    }
}

// By its receipt, on another connection: as it ended, also once a crash of the database has come between; and once it
// has been asked about, a transaction that has not made its receipt yet never commits. One still under way is waited
// for, and the answer is unknown, in bounded time, while the database does not answer.
TEST(ContendedOnPostgres, TheOutcomeOfATransactionIsLearnedByItsReceipt) {
    using Outcome = server::CommitOutcome;
    Postgres postgres;
    const auto soon = [] { return std::chrono::steady_clock::now() + kSoonEnough; };
    const auto writing = [&](std::string_view receipt) {
        auto connection = std::make_unique<server::Connection>(server::Engine::Postgres, postgres.url(), soon());
        connection->run("BEGIN");
        connection->run("INSERT INTO commit_receipts VALUES (" + std::string(receipt) +
                        ", true, now() + interval '1 hour')");
        return connection;
    };
    std::string committed;
    {
        server::Database database(postgres.url());
        database.transact(server::Access::Write,
                          [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
        server::Connection writer(server::Engine::Postgres, postgres.url(), soon());
        writer.run("BEGIN");
        writer.run("INSERT INTO notes VALUES (1)");
        writer.run("COMMIT");
        committed = writer.lastCommitted();
        ASSERT_NE(committed, "");
        EXPECT_EQ(database.outcomeOf(committed, soon()), Outcome::Committed);

        // Asked about before it makes its receipt, it can no longer commit.
        EXPECT_EQ(database.outcomeOf("7", soon()), Outcome::NotCommitted);
        EXPECT_THROW(writing("7"), server::StorageConflict);
        // Under way, it is waited for.
        auto underWay = writing("8");
        auto asked = std::async(std::launch::async, [&] { return database.outcomeOf("8", soon()); });
        EXPECT_EQ(asked.wait_for(500ms), std::future_status::timeout);
        underWay->run("COMMIT");
        EXPECT_EQ(asked.get(), Outcome::Committed);

        // One that has made its receipt when the database crashes is lost with it.
        auto lost = writing("9");
        postgres.crash();
    }
    postgres.restart();
    server::Database database(postgres.url());
    EXPECT_EQ(database.outcomeOf("9", soon()), Outcome::NotCommitted);
    EXPECT_EQ(database.outcomeOf(committed, soon()), Outcome::Committed);
    EXPECT_EQ(database.outcomeOf("8", soon()), Outcome::Committed);

    postgres.signalAll(SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(database.outcomeOf(committed, start + server::kStorageGrace + kShortPatience), Outcome::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSoonEnough);
    postgres.signalAll(SIGCONT);
}

// A write whose commit went through is never refused as if it had changed nothing, though what follows it fails.
TEST(ContendedOnPostgres, AWriteWhoseWaitForTheDiskFailsIsNotRefusedAsUnchanged) {
    const Postgres postgres;
    std::atomic<bool> faultTheFlush = false;
    server::Database database(postgres.url(), [&](std::string_view statement) {
        return faultTheFlush && statement.starts_with("SELECT pg_logical_emit_message");
    });
    database.transact(server::Access::Write,
                      [](server::Transaction& sql) { sql.execute("CREATE TABLE notes (n INTEGER PRIMARY KEY)"); });
    std::string refusal;
    try {
        database.transact(server::Access::Contended, [&](server::Transaction& sql) {
            sql.execute("INSERT INTO notes VALUES (1)");
            faultTheFlush = true; // The commit goes through, and the wait for the disk after it fails.
        });
    } catch (const server::StorageError& error) {
        refusal = error.what();
    }
    std::int64_t kept = 0;
    database.transact(server::Access::Read,
                      [&](server::Transaction& sql) { kept = sql.number("SELECT COUNT(*) FROM notes"); });
    EXPECT_EQ(kept, 1);
    EXPECT_THAT(refusal, AnyOf("", HasSubstr("the outcome of a commit is unknown")));
}

// Each seat of a table reads all of them, for its reply, and writes its own: as transactions that must run as if one
// after the other, one of two that do so at once would have to run again.
TEST(PresenceOnPostgres, SignsOfLifeFromEverySeatOfATableAtOnceAreEachWrittenOnce) {
    const Postgres postgres;
    server::Database database(postgres.url());
    const server::GameId game = tableWith(database, 2, 2);
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::latch bothRead(2);
    std::array<std::atomic<int>, 2> attempts{};
    const auto signOfLife = [&](int seat) {
        database.transact(server::Access::Presence, [&](server::Transaction& sql) {
            auto sitters = server::sittersOf(sql, game);
            if (++attempts.at(seat - 1) == 1)
                bothRead.arrive_and_wait();
            server::Sitter& mine = sitters.at(seat - 1);
            mine.seenAt = now + std::chrono::seconds(seat);
            server::updateSitter(sql, game, mine);
        });
    };
    auto first = std::async(std::launch::async, signOfLife, 1);
    signOfLife(2);
    first.get();

    std::vector<server::Sitter> sitters;
    database.transact(server::Access::Read, [&](server::Transaction& sql) { sitters = server::sittersOf(sql, game); });
    EXPECT_EQ(attempts[0] + attempts[1], 2);
    ASSERT_EQ(sitters.size(), 2U);
    EXPECT_EQ(sitters[0].seenAt, now + 1s);
    EXPECT_EQ(sitters[1].seenAt, now + 2s);
}

/// Set on the thread whose request a test stops.
thread_local bool stoppedHere = false;
/// Far longer than a request takes to reach its first write.
constexpr auto kReachedSoon = 10s;

struct ForfeitRace {
    int seats;
    /// Whether the claim commits while the keep-alive is stopped, or the other way round.
    bool claimFirst;
};

struct OnPostgres {
    const Postgres postgres;
};

class ForfeitRaceOnPostgres : public OnPostgres, public ServerFixture, public testing::WithParamInterface<ForfeitRace> {
protected:
    ForfeitRaceOnPostgres() : ServerFixture({.db = postgres.url()}) {}
};

// The claim and the silent loser's keep-alive at one instant, each having read what it decides on before the other
// commits: they must still be answered as if one came first. The one that comes second is stopped before its first
// write until the other has committed.
TEST_P(ForfeitRaceOnPostgres, TheClaimAndTheLosersKeepAliveAreAnsweredAsInOneOrder) {
    const auto [seats, claimFirst] = GetParam();
    Players players = fullTable(seats);
    ScriptedPlayer& claimer = players[0];
    ScriptedPlayer& loser = players[1];
    // The claimer's partner in 2 vs 2, who must come to see the forfeit too.
    ScriptedPlayer& watcher = players[seats == 2 ? 0 : 2];
    loser.silent = true;
    wait(players, 41s);
    const std::string loserIndex = std::to_string(loser.seat() - 1);
    const std::string lastSign = watcher.keepAlive()[loserIndex].text();

    bool claimed = false;
    Reply told;
    const std::function<void()> claim = [&] { claimed = claimer.claim(); };
    const std::function<void()> keepAlive = [&] { told = loser.keepAlive(); };
    std::promise<void> reached;
    std::promise<void> resume;
    const std::shared_future<void> resumed = resume.get_future().share();
    const std::string_view firstWrite = claimFirst ? "UPDATE seats" : "UPDATE games";
    server.beforeStatement = [&, held = false](std::string_view statement) mutable {
        if (stoppedHere && !held && statement.starts_with(firstWrite)) {
            held = true;
            reached.set_value();
            resumed.wait();
        }
    };
    auto second = std::async(std::launch::async, [&] {
        stoppedHere = true;
        (claimFirst ? keepAlive : claim)();
    });
    const bool stopped = reached.get_future().wait_for(kReachedSoon) == std::future_status::ready;
    if (stopped)
        (claimFirst ? claim : keepAlive)();
    resume.set_value();
    second.get();
    server.beforeStatement = nullptr;
    ASSERT_TRUE(stopped);

    EXPECT_EQ(claimed, claimFirst);
    EXPECT_EQ(told["-4"].present(), claimFirst) << "the loser is told of the forfeit just when it was accepted";
    const Reply seen = watcher.keepAlive();
    EXPECT_EQ(seen[loserIndex].text(), claimFirst ? lastSign : seen["-1"].text())
        << "a forfeit leaves the loser silent in the record";
    EXPECT_EQ(server.game(claimer.gameId()).state, claimFirst ? GameState::Forfeited : GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(, ForfeitRaceOnPostgres,
                         testing::Values(ForfeitRace{2, true}, ForfeitRace{2, false}, ForfeitRace{4, true},
                                         ForfeitRace{4, false}),
                         [](const auto& race) {
                             return std::string(race.param.seats == 2 ? "OneOnOne" : "TwoOnTwo") +
                                    (race.param.claimFirst ? "ClaimFirst" : "KeepAliveFirst");
                         });

TEST_P(Storage, ALookupRunsOneStatementAndNoMore) {
    auto& database = server.service().database();
    std::int64_t players = -1;
    database.transact(server::Access::Lookup,
                      [&](server::Transaction& sql) { players = sql.number("SELECT COUNT(*) FROM players"); });
    EXPECT_EQ(players, 0);
    EXPECT_THROW(database.transact(server::Access::Lookup,
                                   [](server::Transaction& sql) {
                                       sql.number("SELECT COUNT(*) FROM players");
                                       sql.execute("DELETE FROM players");
                                   }),
                 std::logic_error);
    EXPECT_TRUE(accounts(1)[0].userRecord().ok());
}

TEST(StalledStorage, OnPostgresAMoveAndASignUpAreRefusedInTimeAndChangeNothing) {
    struct Case {
        std::string stall;
        /// Stalls the database, and answers what ends the stall.
        std::function<std::function<void()>(Postgres&)> begin;
        /// Who gave up first.
        std::string logged;
    };
    const std::vector<Case> cases{
        {"every process of the database stopped",
         [](Postgres& postgres) {
             postgres.signalAll(SIGSTOP);
             return [&postgres] { postgres.signalAll(SIGCONT); };
         },
         "did not answer in time"},
        {"every table locked by another session",
         [](Postgres& postgres) {
             auto holder = std::make_shared<server::Connection>(server::Engine::Postgres, postgres.url(),
                                                                std::chrono::steady_clock::now() + 1min);
             holder->run("BEGIN");
             holder->run("LOCK TABLE schema_version IN ACCESS EXCLUSIVE MODE");
             return [holder] { holder->run("ROLLBACK"); };
         },
         "canceling statement due to statement timeout"},
    };
    for (const auto& [stall, begin, logged] : cases) {
        SCOPED_TRACE(stall);
        Postgres postgres;
        ImpatientServer impatient(postgres.url());
        Players players{impatient.account(), impatient.account()};
        seatTogether(players);
        auto& mover = players[0].myTurn() ? players[0] : players[1];
        const Card card = firstSortedCard(mover.hand());
        const auto accounts = impatient.accounts();

        const auto end = begin(postgres);
        const auto start = std::chrono::steady_clock::now();
        auto signUp = std::async(std::launch::async, [&] { return impatient.signUp().first; });
        auto move = std::async(std::launch::async, [&] { return mover.sendMove(card).status; });
        const bool answered = signUp.wait_until(start + kSoonEnough) == std::future_status::ready &&
                              move.wait_until(start + kSoonEnough) == std::future_status::ready;
        end();
        EXPECT_TRUE(answered);
        EXPECT_EQ(signUp.get(), 503);
        EXPECT_EQ(move.get(), 503);
        EXPECT_THAT(impatient.log(), HasSubstr(logged));

        // Without a restart.
        EXPECT_EQ(impatient.accounts(), accounts);
        EXPECT_EQ(impatient.moves(mover.gameId()), "");
        EXPECT_EQ(mover.sendMove(card)["-1"], 0);
    }
}

TEST(StalledStorage, OnSqliteEverySignUpBehindALockIsAnsweredInTimeAndKeptOnlyIfAcknowledged) {
    const TempDir directory;
    const std::string db = directory / "briscola.db";
    ImpatientServer impatient(db);
    // Held from outside for many times the patience. The shell's own output would come only at its end.
    Process holder({SQLITE_PROGRAM, "-bail", db, "BEGIN IMMEDIATE;", ".shell echo held", ".shell sleep 3", "COMMIT;"});
    holder.awaitOutput("held");

    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::vector<int> statuses;
    auto slowest = std::chrono::steady_clock::duration::zero();
    {
        std::atomic<bool> released = false;
        std::vector<std::jthread> crowd;
        for (int thread = 0; thread < 4; ++thread) {
            crowd.emplace_back([&] {
                // On past the release, so that some get through.
                for (bool last = false; !last;) {
                    last = released;
                    std::string id;
                    const auto [status, took] = impatient.signUp(&id);

                    const std::scoped_lock lock(mutex);
                    statuses.push_back(status);
                    slowest = std::max(slowest, took);
                    if (status == 200)
                        acknowledged.insert(id);
                }
            });
        }
        EXPECT_EQ(holder.wait(), 0);
        released = true;
    }
    // SQLite refuses by the deadline, give or take a statement.
    EXPECT_LT(slowest, 4 * kShortPatience);
    EXPECT_THAT(statuses, AllOf(Contains(503), Contains(200), Each(AnyOf(200, 503))));
    EXPECT_THAT(impatient.log(), HasSubstr("database is locked"));
    EXPECT_EQ(impatient.accounts(), acknowledged);
}

} // namespace

} // namespace briscola::players
