#include "common/Text.h"
#include "server/storage/Database.h"
#include "tests/server/Engines.h"
#include "tests/support/players/RawConnection.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <latch>
#include <map>
#include <set>
#include <thread>

// The real program, over real HTTP.
namespace briscola::players {

namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

ScriptedPlayer remoteAccount(std::uint16_t port) {
    ScriptedPlayer player(httpTransport(port), std::chrono::system_clock::now, Pace::instant());
    player.signIn("Remote");
    return player;
}

int signUp(const Transport& transport) {
    return transport({.method = "POST", .target = "/briscola/graph/login", .body = "name=Eva"}).status;
}

std::int64_t playersIn(const std::string& db) {
    std::int64_t count = 0;
    server::Database(db).transact(
        server::Access::Read, [&](server::Transaction& sql) { count = sql.number("SELECT COUNT(*) FROM players"); });
    return count;
}

/// The writes that a server acknowledged, as its players saw them: each move that it answered with "-1=0", by its game,
/// hand and number in the hand, and each account that it made.
class Acknowledged {
public:
    using Move = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

    Transport watching(Transport transport) {
        return [this, transport = std::move(transport)](const server::HttpRequest& request) {
            const int round = this->round();
            server::HttpResponse response = transport(request);
            if (response.status == server::status::kOk)
                note(request, response, round);
            return response;
        };
    }

    /// Forgets what was acknowledged so far, and from now on notes only the requests that are sent from now on.
    void restart() {
        const std::scoped_lock lock(_mutex);
        ++_round;
        _moves.clear();
        _accounts.clear();
        _seats.clear();
    }

    std::vector<Move> moves() const {
        const std::scoped_lock lock(_mutex);
        return _moves;
    }
    std::vector<std::string> accounts() const {
        const std::scoped_lock lock(_mutex);
        return _accounts;
    }
    std::vector<std::pair<std::int64_t, std::string>> seats() const {
        const std::scoped_lock lock(_mutex);
        return _seats;
    }

    /// Expects every acknowledged write to be in `db`.
    void expectKeptIn(const std::string& db) const {
        std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> stored;
        std::set<std::string> players;
        std::set<std::pair<std::int64_t, std::string>> seated;
        server::Database(db).transact(server::Access::Read, [&](server::Transaction& sql) {
            struct Hand {
                std::int64_t game = 0;
                std::int64_t number = 0;
                std::string moves;
                auto columns() { return std::tie(game, number, moves); }
            };
            for (const auto& hand : sql.rows<Hand>("SELECT game_id, number, moves FROM hands"))
                stored[{hand.game, hand.number}] = std::ssize(hand.moves) / server::Hand::kMoveSize;
            for (auto& id : sql.rows<std::string>("SELECT id FROM players"))
                players.insert(std::move(id));
            struct Seat {
                std::int64_t game = 0;
                std::string player;
                auto columns() { return std::tie(game, player); }
            };
            for (auto& seat : sql.rows<Seat>("SELECT game_id, player_id FROM seats"))
                seated.emplace(seat.game, std::move(seat.player));
        });
        const std::scoped_lock lock(_mutex);
        const auto lostMoves = std::ranges::count_if(_moves, [&](const auto& move) {
            const auto& [game, hand, number] = move;
            return stored[{game, hand}] < number;
        });
        const auto lostAccounts =
            std::ranges::count_if(_accounts, [&](const auto& id) { return !players.contains(id); });
        const auto lostSeats = std::ranges::count_if(_seats, [&](const auto& seat) { return !seated.contains(seat); });
        EXPECT_EQ(lostMoves, 0) << "of " << _moves.size() << " acknowledged moves";
        EXPECT_EQ(lostAccounts, 0) << "of " << _accounts.size() << " acknowledged accounts";
        EXPECT_EQ(lostSeats, 0) << "of " << _seats.size() << " acknowledged seats";
    }

private:
    int round() const {
        const std::scoped_lock lock(_mutex);
        return _round;
    }

    /// For a request sent in `round`.
    void note(const server::HttpRequest& request, const server::HttpResponse& response, int round) {
        const std::string marker = "\"user_id\":\"";
        const auto account = response.body.find(marker);
        const auto asked = Variables::parse(request.body).value_or(Variables());
        const auto told = Variables::parse(response.body).value_or(Variables());
        const std::scoped_lock lock(_mutex);
        if (round != _round)
            return;
        if (request.target.ends_with("graph/login") && account != std::string::npos)
            _accounts.push_back(split(response.body.substr(account + marker.size()), '"').front());
        else if (asked["storeprocedure"] == "INSERTMOVEGAME" && told[-1] == 0)
            _moves.emplace_back(asked["GAMEID"].integer(), asked["MATCHIDX"].integer(), asked["MOVEIDX"].integer());
        else if (asked["storeprocedure"] == "entra1v1" && told[0] == 1)
            _seats.emplace_back(told[1].integer(), asked["PLAYERID"].text());
    }

    mutable std::mutex _mutex;
    int _round = 0;
    std::vector<Move> _moves;
    std::vector<std::string> _accounts;
    /// The seats taken at a table that someone waited at, which start its game.
    std::vector<std::pair<std::int64_t, std::string>> _seats;
};

/// Players who sit down and play, game after game, as fast as the server answers, until `stop`.
void playOn(std::span<ScriptedPlayer> players, const std::atomic<bool>& stop) {
    while (!stop) {
        for (auto& player : players) {
            if (player.phase() == ScriptedPlayer::Phase::Home || player.over())
                player.quickMatch(2, 1);
            else
                player.step();
        }
    }
}

/// Tables of two players who play on, and a newcomer who signs up again and again, all as fast as the server answers,
/// until `meanwhile` returns.
void crowdWhile(std::uint16_t port, Acknowledged& acknowledged, int tables, const std::function<void()>& meanwhile) {
    std::vector<Players> seated(tables);
    for (auto& table : seated) {
        for (int seat = 0; seat < 2; ++seat) {
            table.emplace_back(acknowledged.watching(httpTransport(port)), std::chrono::system_clock::now,
                               Pace::instant());
            table.back().signIn("Player");
        }
    }
    std::atomic<bool> stop = false;
    std::vector<std::jthread> crowd;
    for (auto& table : seated)
        crowd.emplace_back([&] { playOn(table, stop); });
    crowd.emplace_back([&] {
        for (Client newcomer(acknowledged.watching(httpTransport(port))); !stop;) {
            try {
                newcomer.signIn("Newcomer");
            } catch (const std::runtime_error&) {
                std::this_thread::sleep_for(10ms);
            }
        }
    });
    // Before the players are waited for, however `meanwhile` ends.
    const struct Stop {
        std::atomic<bool>& stop;
        ~Stop() { stop = true; }
    } stopping{stop};
    meanwhile();
}

class Program : public WithDatabase, public testing::Test {};
INSTANTIATE_FOR_BOTH_ENGINES(Program);

TEST_P(Program, TwentyPlayersAskingAtOnceFillTenTablesAndFinishTheirGames) {
    // On PostgreSQL two processes start together on the empty database, and share the players.
    std::deque<ServerProcess> servers;
    for (int i = 0; i < (GetParam() == "PostgreSQL" ? 2 : 1); ++i)
        servers.emplace_back(db());
    Players players;
    for (std::size_t i = 0; i < 20; ++i) {
        players.push_back(remoteAccount(servers[i % servers.size()].port()));
        players.back().setTransport(httpTransport(servers[(i + 1) % servers.size()].port()));
    }

    const auto allAtOnce = [&](const std::function<void(ScriptedPlayer&)>& action) {
        std::latch start(std::ssize(players));
        std::vector<std::jthread> threads;
        threads.reserve(players.size());
        for (auto& player : players) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                action(player);
            });
        }
    };
    allAtOnce([](ScriptedPlayer& player) { EXPECT_TRUE(player.quickMatch(2, 1)); });
    std::map<std::int64_t, std::multiset<Seat>> tables;
    for (const auto& player : players)
        tables[player.gameId()].insert(player.seat());
    ASSERT_THAT(tables, testing::Each(testing::Pair(testing::_, testing::ElementsAre(1, 2))));

    const auto deadline = std::chrono::steady_clock::now() + 5min;
    allAtOnce([&](ScriptedPlayer& player) {
        for (; !player.over() && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms))
            player.step();
    });
    for (auto& player : players) {
        EXPECT_EQ(player.failures(), 0);
        EXPECT_EQ(player.userRecord()["mieiPunti"], kStartingPoints + (player.ending() == Ending::Won ? 2 : -2));
    }
    for (auto& process : servers) {
        process.signal(SIGTERM);
        EXPECT_EQ(process.wait(), 0);
        EXPECT_THAT(process.output(), MatchesRegex("[^\n]*listening[^\n]*\n"));
    }
}

TEST_P(Program, AfterAKillEveryAcknowledgedMoveAndSignInIsStillThere) {
    ServerProcess first(db());
    Players players{remoteAccount(first.port()), remoteAccount(first.port())};
    players[1].signInAsGuest();
    seatTogether(players);
    stepUntil(players, [&] { return players[0].cardsPlayed() >= 17 || players[1].cardsPlayed() >= 17; });
    first.signal(SIGKILL);
    first.wait();
    for (auto& player : players)
        player.step();
    EXPECT_GT(players[0].failures() + players[1].failures(), 0);

    // A lost move would leave the players waiting for each other.
    ServerProcess second(db());
    for (auto& player : players)
        player.setTransport(httpTransport(second.port()));
    playOut(players);
    for (auto& player : players)
        EXPECT_EQ(player.userRecord()["mieiPunti"], kStartingPoints + (player.ending() == Ending::Won ? 2 : -2));
}

TEST_P(Program, SignUpsFromOneAddressAtOnceMakeAsManyAsItMay) {
    // On PostgreSQL they meet one another, and each that meets another runs again.
    ServerProcess process(db());
    constexpr int kAsking = 60, kAllowed = 30;
    std::latch start(kAsking);
    std::atomic<int> made = 0;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kAsking; ++i) {
            threads.emplace_back([&, transport = httpTransport(process.port())] {
                start.arrive_and_wait();
                const int status = signUp(transport);
                EXPECT_THAT(status, AnyOf(200, 429));
                made += status == 200 ? 1 : 0;
            });
        }
    }
    EXPECT_EQ(made, kAllowed);
    EXPECT_EQ(playersIn(db()), kAllowed);
}

// The whole database killed at once, and one of its sessions killed, which has the postmaster end all the others and
// begin again: the commits that were not written yet are lost either way.
TEST(ProgramOnPostgres, ACrashOfTheDatabaseLosesNothingAcknowledged) {
    for (const bool wholly : {true, false}) {
        SCOPED_TRACE(wholly ? "every process killed" : "one session killed");
        Postgres postgres;
        ServerProcess process(postgres.url(), {"--sign-ups", "0"});
        Acknowledged acknowledged;
        // In the middle of the play, and on for a while, so that commits are in flight when it comes.
        crowdWhile(process.port(), acknowledged, 8, [&] {
            std::this_thread::sleep_for(3s);
            if (wholly)
                postgres.crash();
            else
                EXPECT_TRUE(postgres.killOneSession());
            std::this_thread::sleep_for(wholly ? 500ms : 2s);
        });
        if (wholly)
            postgres.restart();

        ASSERT_GT(acknowledged.moves().size(), 500);
        ASSERT_GT(acknowledged.accounts().size(), 100);
        ASSERT_GT(acknowledged.seats().size(), 10);
        acknowledged.expectKeptIn(postgres.url());
    }
}

TEST(ProgramOnPostgres, OutlivesTheLossOfItsDatabaseConnections) {
    const Postgres postgres;
    ServerProcess process(postgres.url(), {"--threads", "1"});
    ScriptedPlayer player = remoteAccount(process.port());
    server::Database(postgres.url()).transact(server::Access::Read, [](server::Transaction& sql) {
        EXPECT_GT(sql.number("SELECT COUNT(pg_terminate_backend(pid, 60000)) FROM pg_stat_activity"
                             " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'"),
                  0);
    });

    // Each lost connection fails one transaction, and is then replaced.
    Reply record = player.userRecord();
    for (int attempt = 0; attempt < 5 && record.status == 503; ++attempt)
        record = player.userRecord();
    EXPECT_TRUE(record.ok());
    process.signal(SIGTERM);
    EXPECT_EQ(process.wait(), 0);
    EXPECT_THAT(process.output(), AllOf(HasSubstr(" failed: "), Not(HasSubstr(player.accessToken()))));
}

TEST(ProgramOnPostgres, ProcessesShareOnePort) {
    const Postgres postgres;
    ServerProcess first(postgres.url());
    const std::string address = "127.0.0.1:" + std::to_string(first.port());
    ServerProcess second(postgres.url(), {"--listen", address});
    EXPECT_EQ(second.port(), first.port());
    ScriptedPlayer early = remoteAccount(first.port());

    // Whichever process takes a connection, the players are the same.
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0);
    ScriptedPlayer later = remoteAccount(second.port());
    early.setTransport(httpTransport(second.port()));
    EXPECT_TRUE(early.quickMatch(2, 1));
    EXPECT_TRUE(later.quickMatch(2, 1));
    EXPECT_EQ(later.gameId(), early.gameId());
    second.signal(SIGTERM);
    EXPECT_EQ(second.wait(), 0);
}

TEST(ProgramOnPostgres, ProcessesOfOneDatabaseShareTheSignUpLimit) {
    const Postgres postgres;
    std::deque<ServerProcess> servers;
    servers.emplace_back(postgres.url(), Row{"--sign-ups", "5"});
    servers.emplace_back(postgres.url(), Row{"--sign-ups", "5"});
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i)
        statuses.push_back(signUp(httpTransport(servers[i % 2].port())));
    EXPECT_THAT(statuses, ElementsAre(200, 200, 200, 200, 200, 429, 429, 429));
    EXPECT_EQ(playersIn(postgres.url()), 5);
}

TEST(ProgramOnPostgres, AProcessJoiningThePortIsDealtConnectionsOnlyOnceItCanServeThem) {
    const Postgres postgres;
    ServerProcess first(postgres.url());
    const std::uint16_t port = first.port();
    // The lock that makes the processes prepare the database one at a time.
    const auto patience = std::chrono::steady_clock::now() + 2min;
    server::Connection holder(server::Engine::Postgres, postgres.url(), patience);
    holder.run("SELECT pg_advisory_lock(1)");
    ServerProcess second(postgres.url(), {"--listen", "127.0.0.1:" + std::to_string(port)});
    server::Connection observer(server::Engine::Postgres, postgres.url(), patience);
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (observer.run("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted", {}, 1) ==
               std::vector<std::string>{"0"} &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);

    int answered = 0;
    for (int ping = 0; ping < 20; ++ping) {
        const RawConnection connection(port, 5s);
        connection.send("POST /briscola/m_index.php HTTP/1.1\r\nConnection: close\r\nContent-Length: 19\r\n\r\n"
                        "storeprocedure=ping");
        try {
            answered += connection.rest().starts_with("HTTP/1.1 200") ? 1 : 0;
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_EQ(answered, 20);
    holder.run("SELECT pg_advisory_unlock(1)");
    EXPECT_EQ(second.port(), port);
    for (auto* process : {&first, &second}) {
        process->signal(SIGTERM);
        EXPECT_EQ(process->wait(), 0);
    }
}

TEST(ProgramOnPostgres, AProcessWaitsForAnotherToPrepareTheDatabaseLongerThanARequestWaits) {
    const Postgres postgres;
    server::Connection holder(server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 2min);
    holder.run("SELECT pg_advisory_lock(1)");
    ServerProcess server(postgres.url());
    std::this_thread::sleep_for(server::kStoragePatience + 2s);
    holder.run("SELECT pg_advisory_unlock(1)");
    EXPECT_EQ(signUp(httpTransport(server.port())), 200);
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
}

TEST(ProgramOnPostgres, ReachesItsDatabaseByEveryFormOfAddress) {
    const Postgres postgres(Postgres::Network::Loopback);
    server::Connection(server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 10s)
        .run("CREATE DATABASE briscola");
    const std::string port = std::to_string(postgres.port());
    const std::string socket = postgres.socketDirectory();
    const std::vector<std::string> addresses{
        "postgresql://briscola@127.0.0.1:" + port + "/briscola", // the README's
        "postgres://briscola@127.0.0.1:" + port + "/briscola",
        "postgresql://briscola:a%20pass%3Dword@127.0.0.1:" + port + "/briscola?connect_timeout=5&sslmode=disable",
        "postgresql://briscola@/briscola?host=" + socket + "&port=" + port,
        "postgresql://briscola@" + replaceAll(socket, "/", "%2F") + ":" + port + "/briscola",
        "host=127.0.0.1 port=" + port + " user=briscola dbname=briscola",
        " dbname = 'briscola' host=" + socket + " port=" + port + " user=briscola application_name='a b\\'c'",
    };
    for (const std::string& address : addresses) {
        ServerProcess process(address);
        EXPECT_TRUE(remoteAccount(process.port()).userRecord().ok()) << address;
        process.signal(SIGTERM);
        EXPECT_EQ(process.wait(), 0) << process.output();
    }
    server::Database("postgresql://briscola@127.0.0.1:" + port + "/briscola")
        .transact(server::Access::Read, [&](server::Transaction& sql) {
            EXPECT_EQ(sql.number("SELECT COUNT(*) FROM players"), std::ssize(addresses));
        });
}

TEST(ProgramOnSqlite, ServesAgainOnceItsReadOnlyDatabaseIsWritable) {
    namespace fs = std::filesystem;
    const TempDir directory;
    const std::string db = directory / "briscola.db";
    handOver(directory / "");
    const auto setWritable = [&](fs::perm_options change) {
        for (const auto& file : fs::directory_iterator(directory / ""))
            fs::permissions(file, fs::perms::owner_write, change);
    };
    Client early(Transport{});
    {
        ServerProcess first(db, {}, Process::User::Unprivileged);
        early.setTransport(httpTransport(first.port()));
        early.signIn("Early");
        first.signal(SIGTERM);
        ASSERT_EQ(first.wait(), 0);
    }
    setWritable(fs::perm_options::remove);

    ServerProcess process(db, {"--threads", "1"}, Process::User::Unprivileged);
    early.setTransport(httpTransport(process.port()));
    const auto generalLadder = [&] { return early.base("q", "GetLadderY", {{"pid", early.id()}}); };
    EXPECT_EQ(generalLadder().rows().size(), 1);
    Client later(httpTransport(process.port()));
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_THROW(later.signIn("Later"), std::runtime_error);
    const auto count = [&](const std::string& text) {
        const std::string output = process.output();
        std::size_t found = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("storage failed: "), 1) << "a lasting fault is said once";

    // SQLite makes its side files with the mode of the database, so they are made writable too.
    setWritable(fs::perm_options::add);
    // Each refusal closes the connections that were opened read-only, and the next write opens them anew.
    for (int attempt = 0; attempt < 5 && later.id().empty(); ++attempt) {
        try {
            later.signIn("Later");
        } catch (const std::runtime_error&) {
            std::this_thread::sleep_for(300ms);
        }
    }
    EXPECT_TRUE(later.userRecord().ok());
    EXPECT_EQ(generalLadder().rows().size(), 2);
}

TEST(ProgramOnSqlite, CountsASignUpUnderTheAddressThatItsProxyAddedLast) {
    ServerProcess process(":memory:", {"--sign-ups", "2"});
    const auto signUpFrom = [&](const std::string& forwardedFor) {
        const RawConnection connection(process.port());
        connection.send("POST /briscola/graph/login HTTP/1.1\r\nHost: 127.0.0.1\r\n" + forwardedFor +
                        "Content-Length: 8\r\nConnection: close\r\n\r\nname=Eva");
        return connection.rest().substr(0, 12);
    };
    // A proxy that adds a line of its own leaves the client's line before it.
    std::vector<std::string> statuses;
    for (const std::string forged : {"192.0.2.1", "192.0.2.2", "192.0.2.3, 192.0.2.4", "192.0.2.5"})
        statuses.push_back(signUpFrom("X-Forwarded-For: " + forged + "\r\nX-Forwarded-For: 203.0.113.7\r\n"));
    EXPECT_THAT(statuses, ElementsAre("HTTP/1.1 200", "HTTP/1.1 200", "HTTP/1.1 429", "HTTP/1.1 429"));
    EXPECT_EQ(signUpFrom("X-Forwarded-For: 203.0.113.7\r\nX-Forwarded-For: 192.0.2.1, 203.0.113.8\r\n"),
              "HTTP/1.1 200");
}

TEST(ProgramOnSqlite, WritesNothingWhileItsDatabaseFileIsGoneAndServesOnceItIsBack) {
    namespace fs = std::filesystem;
    struct Case {
        std::string fault;
        std::function<void(const std::string& db)> take;
        /// Puts the file back where it was; nothing for a file that is gone for good.
        std::function<void(const std::string& db)> giveBack;
    };
    const std::vector<Case> cases{
        {"deleted with its side files",
         [](const std::string& db) {
             for (const std::string side : {"", "-wal", "-shm"})
                 fs::remove(db + side);
         },
         {}},
        {"moved away and back", [](const std::string& db) { fs::rename(db, db + ".away"); },
         [](const std::string& db) { fs::rename(db + ".away", db); }},
    };
    for (const auto& [fault, take, giveBack] : cases) {
        SCOPED_TRACE(fault);
        const TempDir directory;
        const std::string db = directory / "briscola.db";
        ServerProcess process(db, {"--threads", "1"});
        const auto signUp = [&] {
            Client newcomer(httpTransport(process.port()));
            try {
                newcomer.signIn("Newcomer");
            } catch (const std::runtime_error&) {
            }
            return newcomer.id();
        };
        Client early(httpTransport(process.port()));
        early.signIn("Early");

        take(db);
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_EQ(signUp(), "");
        EXPECT_FALSE(early.userRecord().ok());
        EXPECT_FALSE(fs::exists(db)) << "no new file is made in its place";
        const std::string output = process.output();
        const std::string said = "storage failed: the database file has been deleted or moved";
        EXPECT_NE(output.find(said), std::string::npos) << output;
        EXPECT_EQ(output.find(said), output.rfind(said)) << "a lasting fault is said once";

        if (giveBack) {
            giveBack(db);
            EXPECT_NE(signUp(), "");
            EXPECT_TRUE(early.userRecord().ok());
        }
        process.signal(SIGTERM);
        EXPECT_EQ(process.wait(), 0);
    }
}

TEST(ProgramOnSqlite, ACopyRestoredOverItsDatabaseWhilePlayersPlayIsLeftWholeAndLosesNothingAcknowledgedAfter) {
    namespace fs = std::filesystem;
    const TempDir directory;
    const std::string db = directory / "briscola.db";
    const std::string copy = directory / "copy.db";
    ServerProcess process(db, {"--sign-ups", "0"});
    const auto sqlite = [&](const std::string& statement) {
        Process shell({SQLITE_PROGRAM, "-bail", db, statement});
        EXPECT_EQ(shell.wait(), 0) << shell.output();
        return shell.output();
    };
    Client early(httpTransport(process.port()));
    early.signIn("Early");
    Acknowledged acknowledged;
    crowdWhile(process.port(), acknowledged, 4, [&] {
        std::this_thread::sleep_for(1s);
        sqlite("VACUUM INTO '" + copy + "'");
        std::this_thread::sleep_for(1s);
        fs::rename(copy, db);
        acknowledged.restart();
        std::this_thread::sleep_for(1s);
    });
    EXPECT_FALSE(early.userRecord().ok()) << "nor is the file that came in its place read";
    process.signal(SIGTERM);
    EXPECT_EQ(process.wait(), 0);
    const std::string output = process.output();
    for (const std::string said : {"briscola-server: the log of the database file that was opened has been copied into",
                                   "storage failed: another file has been put in the place of the database file"}) {
        EXPECT_NE(output.find(said), std::string::npos) << output;
        EXPECT_EQ(output.find(said), output.rfind(said)) << "each is said once";
    }

    EXPECT_TRUE(!fs::exists(db + "-wal") || fs::file_size(db + "-wal") == 0) << "no log of the old file is left";
    EXPECT_EQ(sqlite("PRAGMA integrity_check"), "ok\n");
    acknowledged.expectKeptIn(db);
    // Started again, the server serves the file that it finds.
    ServerProcess again(db);
    EXPECT_TRUE(remoteAccount(again.port()).userRecord().ok());
}

TEST(ProgramOptions, ReachTheReplies) {
    ServerProcess process(":memory:", {"--clock", "2031-05-06 13:10:00", "--poll-ms=50", "--threads", "1",
                                       "--public-url", "https://example.org/b", "--allow-debug-login"});
    Client client(httpTransport(process.port()));
    EXPECT_EQ(client.phone("getServerDate")["sdate"], 20310506);
    const Reply record = client.phone("checkuser", {{"fbid", "dev"}, {"name", "Dev"}});
    EXPECT_EQ(record["timerper"], 50);
    EXPECT_EQ(record["userIdPic"], "https://example.org/b/graph/dev/picture?width=200");
}

TEST(ProgramOptions, WhatCannotStartSaysWhyInOneLine) {
    const TempDir directory;
    std::ofstream(directory / "notes.txt") << std::string(1000, 'x');
    server::Database(directory / "future.db").transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("INSERT INTO schema_version VALUES (99)");
    });
    ServerProcess occupant(":memory:");

    struct Case {
        Row options;
        int status;
        std::string says;
    };
    for (const auto& [options, status, says] : std::vector<Case>{
             {{"--version"}, 0, "briscola-server 1."},
             {{"--bogus"}, 2, "unknown option --bogus"},
             {{"--db"}, 2, "--db needs a value"},
             {{"--listen", "8080"}, 2, "HOST:PORT"},
             {{"--listen", "localhost:65536"}, 2, "port"},
             {{"--threads", "0"}, 2, "--threads"},
             {{"--sign-ups", "-1"}, 2, "--sign-ups must be a number from 0"},
             {{"--clock", "2027-02-30 10:00:00"}, 2, "--clock"},
             {{"--public-url", "example.org"}, 2, "--public-url"},
             {{"--listen", "127.0.0.1:" + std::to_string(occupant.port())}, 1, "already in use"},
             {{"--db", directory / "missing/briscola.db"}, 1, "cannot use the database"},
             {{"--db", directory / "notes.txt"}, 1, "not a database"},
             {{"--db", directory / "future.db"}, 1, "newer"},
             {{"--db", "file:" + directory / "uri.db"}, 1, "SQLite URI"},
             {{"--db", "postgresql://me:hunter2@/db?host=" + directory / ""}, 1, "No such file or directory"},
             {{"--db", "postgresql://me:hunter2@[broken/db"}, 1, "cannot use the database"},
             {{"--db", "postgresql://me:hunter2%zz@localhost/db"}, 1, "cannot use the database"},
             {{"--db", "host=localhost password=hunter2 dbnam=db"}, 1, "address is malformed"},
             {{"--db", "password='hunter2 host=localhost"}, 1, "address is malformed"}}) {
        ServerProcess process(":memory:", options);
        EXPECT_EQ(process.wait(), status) << options.back();
        EXPECT_THAT(process.output(), AllOf(MatchesRegex("[^\n]+\n"), HasSubstr(says), Not(HasSubstr("hunter2"))));
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "uri.db")) << "a database refused is not made";
}

} // namespace

} // namespace briscola::players
