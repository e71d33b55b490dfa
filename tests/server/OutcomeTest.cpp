#include "tests/server/Engines.h"
#include "tests/server/ImpatientServer.h"

#include "server/storage/Database.h"

#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <thread>

// A request that is refused has changed nothing, and one that is answered is kept, whatever becomes of the database
// meanwhile.
namespace briscola::players {

namespace {

using testing::HasSubstr;

/// Past the patience and the grace, within the time that the outcome of a COMMIT is looked up for.
constexpr auto kStall = 4s;

server::Connection connectionTo(const Postgres& postgres) {
    return {server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 10s};
}

std::string ask(server::Connection& connection, std::string_view sql) {
    connection.setDeadline(std::chrono::steady_clock::now() + 10s);
    const auto cells = connection.run(sql, {}, 1);
    return cells.empty() ? "" : cells.front();
}

/// The sessions of the database but `connection`'s own.
std::vector<pid_t> otherSessions(server::Connection& connection) {
    connection.setDeadline(std::chrono::steady_clock::now() + 10s);
    std::vector<pid_t> sessions;
    for (const auto& pid : connection.run("SELECT pid FROM pg_stat_activity"
                                          " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'",
                                          {}, 1))
        sessions.push_back(std::stoi(pid));
    return sessions;
}

// Sessions ended again and again, and then the whole database stopped for longer than a request waits, as an operator
// or a failing machine may do: every sign-up answered is there, and none refused is.
TEST(OutcomeOnPostgres, NoSignUpRefusedIsKeptAndNoneAnsweredIsLost) {
    Postgres postgres;
    ImpatientServer impatient(postgres.url());
    constexpr int kPlayers = 6;
    std::mutex mutex;
    std::map<std::string, int> answers;
    std::atomic<bool> stop = false;
    {
        std::vector<std::jthread> players;
        for (int player = 0; player < kPlayers; ++player) {
            players.emplace_back([&, player] {
                for (int count = 0; !stop; ++count) {
                    const std::string name = "P" + std::to_string(player) + "n" + std::to_string(count);
                    const int status = impatient.signUp(nullptr, name).first;
                    const std::scoped_lock lock(mutex);
                    answers.emplace(name, status);
                }
            });
        }
        server::Connection terminator = connectionTo(postgres);
        for (int round = 0; round < 25; ++round) {
            std::this_thread::sleep_for(200ms);
            ask(terminator, "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity"
                            " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'");
        }
        // Once the players have sessions again, so that some COMMITs are sent to a database that has stopped.
        std::this_thread::sleep_for(500ms);
        postgres.signalAll(SIGSTOP);
        std::this_thread::sleep_for(kStall);
        postgres.signalAll(SIGCONT);
        std::this_thread::sleep_for(1s);
        stop = true;
    }

    const std::set<std::string> stored = impatient.names();
    int answered = 0;
    int refused = 0;
    int refusedButKept = 0;
    int answeredButLost = 0;
    for (const auto& [name, status] : answers) {
        ASSERT_THAT(status, testing::AnyOf(200, 503)) << name;
        if (status == 200) {
            ++answered;
            answeredButLost += stored.contains(name) ? 0 : 1;
        } else {
            ++refused;
            refusedButKept += stored.contains(name) ? 1 : 0;
        }
    }
    EXPECT_GT(answered, 100);
    EXPECT_GT(refused, 5);
    EXPECT_EQ(refusedButKept, 0) << "of " << refused << " refused, with " << answered << " answered";
    EXPECT_EQ(answeredButLost, 0) << "of " << answered << " answered";
}

// The database waits at each COMMIT for a standby that never comes, having committed: the lookup learns that.
TEST(OutcomeOnPostgres, ACommitWhoseAnswerIsLostIsAnsweredByWhatBecameOfIt) {
    Postgres postgres;
    server::Connection admin = connectionTo(postgres);
    ask(admin, "CREATE TABLE notes (n INTEGER)");
    admin.script("ALTER SYSTEM SET synchronous_standby_names = 'nobody'");
    admin.script("SELECT pg_reload_conf()");
    for (int tries = 0; tries < 100 && ask(admin, "SHOW synchronous_standby_names") != "nobody"; ++tries)
        std::this_thread::sleep_for(20ms);

    server::Connection writer = connectionTo(postgres);
    const auto start = std::chrono::steady_clock::now();
    writer.setDeadline(start + kShortPatience);
    writer.run("BEGIN");
    writer.queue("INSERT INTO notes VALUES (1)");
    EXPECT_NO_THROW(writer.run("COMMIT"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSoonEnough);
    const std::string committed = writer.lastCommitted();
    ASSERT_NE(committed, "");
    EXPECT_EQ(ask(admin, "SELECT COUNT(*) FROM notes"), "1");
    EXPECT_EQ(ask(admin, "SELECT pg_xact_status('" + committed + "')"), "committed");
    // Its connection, given up on, is made anew for the next transaction.
    EXPECT_EQ(ask(writer, "SELECT COUNT(*) FROM notes"), "1");

    // One that wrote nothing has no id, and needs no lookup: its COMMIT changes nothing, and waits for nobody.
    server::Connection reader = connectionTo(postgres);
    reader.run("BEGIN");
    reader.run("SELECT COUNT(*) FROM notes", {}, 1);
    EXPECT_NO_THROW(reader.run("COMMIT"));
    EXPECT_EQ(reader.lastCommitted(), "");
}

// Its sessions stop right before a COMMIT, for longer than a request may wait: the request is refused, and the log says
// which request it was. Once the session runs again it does not commit.
TEST(OutcomeOnPostgres, ACommitSentToAStoppedSessionIsRefusedAndNeverKept) {
    Postgres postgres;
    server::Connection observer = connectionTo(postgres);
    std::vector<pid_t> stalled;
    // Right before the COMMIT of the request that `stallAt` counts to: housekeeping happens once, on a clock that
    // stands still, and a sign-up's statements are always the same.
    std::atomic<int> statements = 0;
    std::atomic<int> stallAt = 0;
    const auto now = std::chrono::system_clock::now();
    ImpatientServer impatient(
        postgres.url(), [now] { return now; },
        [&](const auto&... /*statement*/) {
            if (++statements == stallAt) {
                stalled = otherSessions(observer);
                for (const pid_t process : stalled)
                    kill(process, SIGSTOP);
            }
            return false;
        });
    ASSERT_EQ(impatient.signUp(nullptr, "Early").first, 200);
    statements = 0;
    ASSERT_EQ(impatient.signUp(nullptr, "Counted").first, 200);
    stallAt = statements.load();
    statements = 0;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(impatient.signUp(nullptr, "Stalled").first, 503);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSoonEnough);
    EXPECT_FALSE(stalled.empty());
    for (const pid_t process : stalled)
        kill(process, SIGCONT);
    EXPECT_THAT(impatient.log(),
                HasSubstr("the outcome of a commit could not be learned: the database did not answer in time, in a "
                          "request graph/login"));
    for (int tries = 0; tries < 250 && !otherSessions(observer).empty(); ++tries)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(impatient.names(), (std::set<std::string>{"Counted", "Early"}));
}

// Every process of the database stops right before a COMMIT, so that nothing can be asked, and runs again only after
// the server has given up: the COMMIT then comes to it too late, and is refused.
TEST(OutcomeOnPostgres, ACommitThatComesToTheDatabaseTooLateIsRefused) {
    Postgres postgres;
    server::Connection admin = connectionTo(postgres);
    ask(admin, "CREATE TABLE notes (n INTEGER)");
    server::Connection writer = connectionTo(postgres);
    writer.setDeadline(std::chrono::steady_clock::now() + kShortPatience);
    writer.run("BEGIN");
    writer.run("INSERT INTO notes VALUES (1)");
    postgres.signalAll(SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(writer.run("COMMIT"), server::StorageOutcomeUnknown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSoonEnough);
    postgres.signalAll(SIGCONT);

    // The writer's connection is still open, so its session goes on with all that it was sent, up to the refusal.
    const std::string refused = "SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'idle in transaction (aborted)'";
    for (int tries = 0; tries < 250 && ask(admin, refused) != "1"; ++tries)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ask(admin, refused), "1");
    EXPECT_EQ(ask(admin, "SELECT COUNT(*) FROM notes"), "0");
}

// A role's, a database's or the cluster's default may have commits wait for nothing; the server's sessions wait for
// the disk all the same, or for as much as the operator asked of a standby.
TEST(OutcomeOnPostgres, CommitsWaitForTheDiskWhateverTheDefault) {
    Postgres postgres;
    server::Connection admin = connectionTo(postgres);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"off", "on"}, {"local", "on"}, {"remote_write", "on"}, {"on", "on"}, {"remote_apply", "remote_apply"}};
    for (const auto& [fallback, used] : cases) {
        SCOPED_TRACE(fallback);
        admin.script("ALTER ROLE briscola SET synchronous_commit = " + fallback);
        server::Database database(postgres.url());
        std::string write;
        std::string gathered;
        database.transact(server::Access::Write, [&](server::Transaction& sql) {
            write = sql.row<std::string>("SELECT current_setting('synchronous_commit')").value_or("");
        });
        // Those commit without waiting, and are answered once a commit that waits is done.
        database.transact(server::Access::Contended, [&](server::Transaction& sql) {
            gathered = sql.row<std::string>("SELECT current_setting('synchronous_commit')").value_or("");
        });
        EXPECT_EQ(write, used);
        EXPECT_EQ(gathered, "off");
    }
}

// A limit that the transaction set for itself since a savepoint is undone by a rollback to it.
TEST(OutcomeOnPostgres, AStatementAfterARollbackToASavepointStillEndsByTheDeadline) {
    const Postgres postgres;
    server::Database database(postgres.url());
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    const server::Database::DeadlineScope scope(deadline);
    std::string failure;
    try {
        database.transact(server::Access::Write, [&](server::Transaction& sql) {
            sql.execute("SAVEPOINT early");
            sql.number("SELECT 1");
            // Past the slack that a limit is given, so that the next statement lowers it.
            std::this_thread::sleep_for(1500ms);
            sql.number("SELECT 2");
            sql.execute("ROLLBACK TO SAVEPOINT early");
            sql.number("SELECT COUNT(pg_sleep(10))");
        });
    } catch (const server::StorageError& error) {
        failure = error.what();
    }
    EXPECT_THAT(failure, HasSubstr("statement timeout"));
    EXPECT_LT(std::chrono::steady_clock::now() - deadline, 500ms);
}

} // namespace

} // namespace briscola::players
