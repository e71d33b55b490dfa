#include "tests/server/Engines.h"
#include "tests/server/ImpatientServer.h"

#include "server/storage/Database.h"

#include <csignal>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

// A request that is refused has changed nothing, and one that is answered is kept, whatever becomes of the database
// meanwhile.
namespace briscola::players {

namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// How much later than its bound an answer may come, for the reply to travel and the threads to run.
constexpr auto kOnTime = 1s;

/// Past the patience and the grace, within the time that the outcome of a COMMIT is learned for.
constexpr auto kStall = 4s;
/// Past the time that the outcome of a COMMIT is learned for, after the patience.
constexpr auto kLongStall = kShortPatience + server::kOutcomePatience + 1s;

server::Connection connectionTo(const Postgres& postgres) {
    return {server::Engine::Postgres, postgres.url(), std::chrono::steady_clock::now() + 10s};
}

/// A connection to a database whose schema is up to date, so that its transactions make receipts, and the table
/// "notes" there.
server::Connection writerTo(const Postgres& postgres) {
    server::Database(postgres.url()).transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("CREATE TABLE IF NOT EXISTS notes (n INTEGER)");
    });
    return connectionTo(postgres);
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

/// Tells the answers to the sign-ups in `answers` apart by what became of them in `stored`.
struct Tally {
    Tally(const std::map<std::string, int>& answers, const std::set<std::string>& stored) {
        for (const auto& [name, status] : answers) {
            EXPECT_THAT(status, testing::AnyOf(200, 503, 504)) << name;
            if (status == 200) {
                ++answered;
                answeredButLost += stored.contains(name) ? 0 : 1;
            } else if (status == 503) {
                ++refused;
                refusedButKept += stored.contains(name) ? 1 : 0;
            }
        }
    }

    int answered = 0;
    int refused = 0;
    int refusedButKept = 0;
    int answeredButLost = 0;
};

/// Players that sign up with names of their own, again and again, while `meanwhile` runs; answers each name's status.
std::map<std::string, int> signUpsWhile(ImpatientServer& impatient, int players,
                                        const std::function<void()>& meanwhile) {
    std::mutex mutex;
    std::map<std::string, int> answers;
    std::atomic<bool> stop = false;
    std::vector<std::jthread> threads;
    for (int player = 0; player < players; ++player) {
        threads.emplace_back([&, player] {
            for (int count = 0; !stop; ++count) {
                const std::string name = "P" + std::to_string(player) + "n" + std::to_string(count);
                const int status = impatient.signUp(nullptr, name).first;
                const std::scoped_lock lock(mutex);
                answers.emplace(name, status);
            }
        });
    }
    meanwhile();
    stop = true;
    threads.clear();
    return answers;
}

// Sessions ended again and again, and then the whole database stopped for longer than a request waits, as an operator
// or a failing machine may do: every sign-up answered is there, and none refused is.
TEST(OutcomeOnPostgres, NoSignUpRefusedIsKeptAndNoneAnsweredIsLost) {
    Postgres postgres;
    ImpatientServer impatient(postgres.url());
    const auto answers = signUpsWhile(impatient, 6, [&] {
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
    });
    const Tally tally(answers, impatient.names());
    EXPECT_GT(tally.answered, 100);
    EXPECT_GT(tally.refused, 5);
    EXPECT_EQ(tally.refusedButKept, 0) << "of " << tally.refused << " refused, with " << tally.answered << " answered";
    EXPECT_EQ(tally.answeredButLost, 0) << "of " << tally.answered << " answered";
}

// The commonest crash: one process of the database dies, and the others are ended and begun again, with the log that
// had not been written yet lost and the same start time. The commits that were lost so gave their transactions' ids
// out again to others, so none may be settled by its id.
TEST(OutcomeOnPostgres, NoSignUpThatACrashOfOneSessionTookBackIsAnsweredAsKept) {
    Postgres postgres;
    ImpatientServer impatient(postgres.url());
    const auto answers = signUpsWhile(impatient, 6, [&] {
        for (int crash = 0; crash < 10;) {
            std::this_thread::sleep_for(700ms);
            crash += postgres.killOneSession() ? 1 : 0; // None while it recovers.
        }
        std::this_thread::sleep_for(1s);
    });
    const Tally tally(answers, impatient.names());
    EXPECT_GT(tally.answered, 10);
    EXPECT_EQ(tally.answeredButLost, 0) << "of " << tally.answered << " answered";
    EXPECT_EQ(tally.refusedButKept, 0) << "of " << tally.refused << " refused";
}

/// Has every commit wait for a standby, after it has committed on this database's disk, or for none.
void requireAStandby(server::Connection& admin, bool required) {
    const std::string names = required ? "nobody" : "";
    admin.script("ALTER SYSTEM SET synchronous_standby_names = '" + names + "'");
    admin.script("SELECT pg_reload_conf()");
    for (int tries = 0; tries < 100 && ask(admin, "SHOW synchronous_standby_names") != names; ++tries)
        std::this_thread::sleep_for(20ms);
}

// A transaction held in its COMMIT, after its receipt, by a standby that the operator asked for and that does not
// confirm it: its outcome is waited for while the app still waits for the reply, and is learned once the commit is
// through; while it is not, the outcome is unknown, never refused, nor taken as kept on this database's disk alone,
// which a failover to the standby would lose. Once the standby is no longer asked for, it commits.
TEST(OutcomeOnPostgres, ATransactionStillCommittingIsWaitedForAndNeverTakenForOneThatDidNot) {
    struct Case {
        std::chrono::milliseconds held;
        std::string outcome;
    };
    for (const auto& [held, expected] : {Case{4s, "kept"}, Case{kLongStall, "unknown"}}) {
        SCOPED_TRACE(held.count());
        Postgres postgres;
        server::Connection writer = writerTo(postgres);
        server::Connection admin = connectionTo(postgres);
        requireAStandby(admin, true);
        const auto start = std::chrono::steady_clock::now();
        writer.setDeadline(start + kShortPatience);
        writer.run("BEGIN");
        writer.queue("INSERT INTO notes VALUES (1)");
        auto committing = std::async(std::launch::async, [&] {
            try {
                writer.run("COMMIT");
                return std::string("kept");
            } catch (const server::StorageOutcomeUnknown&) {
                return std::string("unknown");
            } catch (const server::StorageError& error) {
                return std::string(error.what());
            }
        });
        const auto outcome = committing.wait_for(held) == std::future_status::ready ? committing.get() : "";
        requireAStandby(admin, false);
        EXPECT_EQ(outcome.empty() ? committing.get() : outcome, expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kShortPatience + server::kOutcomePatience + kOnTime);
        EXPECT_EQ(ask(admin, "SELECT COUNT(*) FROM notes"), "1");
        if (expected == "kept") {
            const std::string receipt = writer.lastCommitted();
            ASSERT_NE(receipt, "");
            EXPECT_EQ(ask(admin, "SELECT kept::text FROM commit_receipts WHERE token = " + receipt), "true");
            // Its connection, given up on, is made anew for the next transaction.
            EXPECT_EQ(ask(writer, "SELECT COUNT(*) FROM notes"), "1");
        }
    }
}

// One that wrote nothing makes no receipt, and needs no lookup: its COMMIT changes nothing, and waits for nobody.
TEST(OutcomeOnPostgres, ATransactionThatWroteNothingMakesNoReceipt) {
    Postgres postgres;
    server::Connection reader = writerTo(postgres);
    server::Connection admin = connectionTo(postgres);
    requireAStandby(admin, true);
    reader.run("BEGIN");
    reader.run("SELECT COUNT(*) FROM notes", {}, 1);
    EXPECT_NO_THROW(reader.run("COMMIT"));
    EXPECT_EQ(reader.lastCommitted(), "");
}

// Its sessions stop right before a COMMIT, for longer than a request may wait: the request is refused, for it can no
// longer commit. With every process of the database stopped, nothing can be learned: the request is answered as of
// unknown outcome, apart from a refusal, and the log says which request it was. Neither commits once it runs again.
TEST(OutcomeOnPostgres, ACommitSentToAStoppedSessionIsNeverKept) {
    struct Case {
        bool everyProcess;
        int status;
        std::string logged;
    };
    for (const auto& [everyProcess, status, logged] :
         {Case{false, 503, "storage failed: the database did not answer in time"},
          Case{true, 504,
               "outcome unknown: the outcome of a commit could not be learned: the database did not answer in time, in "
               "a request graph/login"}}) {
        SCOPED_TRACE(status);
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
                    if (everyProcess)
                        postgres.signalAll(SIGSTOP);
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
        EXPECT_EQ(impatient.signUp(nullptr, "Stalled").first, status);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kShortPatience + server::kOutcomePatience + kOnTime);
        EXPECT_FALSE(stalled.empty());
        postgres.signalAll(SIGCONT);
        EXPECT_THAT(impatient.log(), HasSubstr(logged));
        const std::string busy = "SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                                 " AND backend_type = 'client backend' AND state <> 'idle'";
        for (int tries = 0; tries < 250 && ask(observer, busy) != "0"; ++tries)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(impatient.names(), (std::set<std::string>{"Counted", "Early"}));
    }
}

// Every process of the database stops right before a COMMIT, so that nothing can be asked, and runs again only after
// the server has given up: the outcome is unknown, and the COMMIT then comes to the database too late, by its own
// clock, and is refused. So is one that reaches it in time but whose transaction is still committing too late.
TEST(OutcomeOnPostgres, ACommitThatComesToTheDatabaseTooLateIsRefused) {
    Postgres postgres;
    server::Connection writer = writerTo(postgres);
    server::Connection admin = connectionTo(postgres);
    const std::string backend = ask(writer, "SELECT pg_backend_pid()");
    writer.setDeadline(std::chrono::steady_clock::now() + kShortPatience);
    writer.run("BEGIN");
    writer.run("INSERT INTO notes VALUES (1)");
    postgres.signalAll(SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(writer.run("COMMIT"), server::StorageOutcomeUnknown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kShortPatience + server::kOutcomePatience + kOnTime);
    postgres.signalAll(SIGCONT);
    // The writer's connection is still open, so its session goes on with all that it was sent, up to the refusal.
    const std::string done = "SELECT state FROM pg_stat_activity WHERE pid = " + backend;
    for (int tries = 0; tries < 250 && ask(admin, done) != "idle"; ++tries)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ask(admin, done), "idle");
    EXPECT_EQ(ask(admin, "SELECT COUNT(*) FROM notes"), "0");

    // Each note takes a while to check once its transaction commits, past the moment when it may.
    admin.script("CREATE FUNCTION slowly() RETURNS trigger LANGUAGE plpgsql AS"
                 " 'BEGIN PERFORM pg_sleep(1.8); RETURN NULL; END'");
    admin.script("CREATE CONSTRAINT TRIGGER slowly AFTER INSERT ON notes DEFERRABLE INITIALLY DEFERRED"
                 " FOR EACH ROW EXECUTE FUNCTION slowly()");
    server::Connection late = connectionTo(postgres);
    late.setDeadline(std::chrono::steady_clock::now() + kShortPatience);
    late.run("BEGIN");
    late.queue("INSERT INTO notes VALUES (2)");
    EXPECT_THROW(late.run("COMMIT"), server::StorageTimeout);
    EXPECT_EQ(ask(admin, "SELECT COUNT(*) FROM notes"), "0");
}

// What the database says while a connection is made goes to the server's log, one line for each.
TEST(OutcomeOnPostgres, NoticesWhileAConnectionIsMadeGoToTheLog) {
    Postgres postgres;
    server::Database(postgres.url()).transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("ALTER ROLE briscola SET client_min_messages = debug5");
    });
    std::mutex mutex;
    std::vector<std::string> lines;
    server::Database database(postgres.url(), {}, server::kStoragePatience, [&](const std::string& line) {
        const std::scoped_lock lock(mutex);
        lines.push_back(line);
    });
    const std::scoped_lock lock(mutex);
    EXPECT_THAT(lines, Contains(StartsWith("the database says: DEBUG: ")));
    EXPECT_THAT(lines, Each(Not(HasSubstr("\n"))));
}

// A receipt is kept as long as a lookup may need it, and dropped a minute after its transaction could have committed:
// here those that lookups made.
TEST(OutcomeOnPostgres, ReceiptsAreDroppedOnceNoLookupCanNeedThem) {
    Postgres postgres;
    server::Database database(postgres.url());
    database.transact(server::Access::Write, [](server::Transaction& sql) {
        sql.execute("INSERT INTO commit_receipts VALUES (1, false, now() - interval '61 seconds')");
        sql.execute("INSERT INTO commit_receipts VALUES (2, false, now() - interval '30 seconds')");
    });
    std::vector<std::string> left;
    const auto start = std::chrono::steady_clock::now();
    do {
        std::this_thread::sleep_for(200ms);
        database.transact(server::Access::Read, [&](server::Transaction& sql) {
            left = sql.rows<std::string>("SELECT token::text FROM commit_receipts WHERE token < 3 ORDER BY token");
        });
    } while (left.size() > 1 && std::chrono::steady_clock::now() - start < 30s);
    EXPECT_EQ(left, std::vector<std::string>{"2"});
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
