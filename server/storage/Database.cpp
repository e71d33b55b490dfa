#include "server/storage/Database.h"

#include "server/storage/PostgresOutcome.h"
#include "server/storage/Schema.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <ranges>
#include <utility>

namespace briscola::server {

using namespace std::string_view_literals;

namespace {

constexpr std::string_view kInMemory = ":memory:";

// With a write-ahead log at NORMAL a commit survives the death of the process. A power cut may lose the last moments,
// but never leaves half a transaction. The log begins again from its start only when a writer finds all of it copied
// into the file while no reader uses it, which under a steady load of reads and writes is seldom; so the checkpointer
// begins it again itself once it has grown past `kLogLimit`, and SQLite then cuts the file back to that size.
constexpr std::int64_t kLogLimit = 4194304;
constexpr std::array kSqliteSetup{"PRAGMA journal_mode = WAL"sv, "PRAGMA synchronous = NORMAL"sv,
                                  "PRAGMA cache_size = -16384"sv, "PRAGMA wal_autocheckpoint = 20000"sv};
/// A frame of the log holds a page, of 4 KiB.
constexpr std::int64_t kLogRestartFrames = kLogLimit / 4096;
constexpr std::chrono::milliseconds kCheckpointPeriod(250);
/// How often the checkpointer looks at the size of the log, which may grow by megabytes in a tenth of a second.
constexpr std::chrono::milliseconds kLogWatchPeriod(10);
/// How long the writers may be held back while the log begins again: as long as the readers in hand take to finish.
constexpr std::chrono::milliseconds kLogRestartPatience(10);
constexpr std::string_view kFileReplaced =
    "another file has been put in the place of the database file: nothing is read or written until the one that was"
    " opened is back, or the server is restarted";
constexpr std::string_view kLogFinished =
    "the log of the database file that was opened has been copied into it, wherever that file is now, and nothing"
    " more is written to it";
constexpr std::array kSqliteRead{"BEGIN"sv};
constexpr std::array kSqliteWrite{"BEGIN IMMEDIATE"sv};

// Sent whole, in one round trip. A commit is acknowledged only once its log is on the disk, as PostgreSQL does unless
// told otherwise, so that it survives a crash of the database as well as the death of any server process. The
// statements of a game, which look up a few rows by their keys, are planned once for all values: left to choose,
// PostgreSQL plans most of them afresh at each run. Only the reads of the rankings need plans made for their values.
constexpr auto kPostgresSetup = "SET client_min_messages = error; SET client_encoding = 'UTF8';"
                                " SET plan_cache_mode = force_generic_plan"sv;
// Each opening travels with the first statement of its transaction.
constexpr std::array kPostgresRead{"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"sv,
                                   "SET LOCAL plan_cache_mode = auto"sv};
constexpr std::array kPostgresMigrate{"BEGIN"sv, "SELECT pg_advisory_xact_lock(1)"sv};
// Writers run side by side under a shared lock. One that conflicts runs again while time is left, in turn with the
// others that have met one, under a lock that only they take: those that meet at one row, as players asking for the
// same seat do, then follow one another instead of meeting again while the one that they met still waits for its
// commit to reach the disk, and the others run on beside them. After a few conflicts in a row it runs under the
// exclusive lock, alone, where it cannot conflict.
constexpr std::array kPostgresWrite{"BEGIN ISOLATION LEVEL SERIALIZABLE"sv,
                                    "LOCK TABLE schema_version IN ROW SHARE MODE"sv};
constexpr std::array kPostgresWriteInTurn{"BEGIN ISOLATION LEVEL SERIALIZABLE"sv,
                                          "LOCK TABLE schema_version IN SHARE ROW EXCLUSIVE MODE"sv};
// Contended writes run together, in turn with those of other processes and the writers above: the lock comes before
// the first statement, so each transaction sees all that the ones before it committed, and they never meet. So they
// need no predicate locks, which would make them meet the side-by-side writers at every page that both touch; those
// side-by-side writers meet them at a row instead, for whatever changes who sits at a table that waits also changes
// the table's row. Each commits without waiting for the disk, so that the next need not wait for it under the lock, and
// is answered only once a commit after it has reached the disk: the log is written in order, so that one carries it.
constexpr std::array kPostgresGathered{"BEGIN ISOLATION LEVEL REPEATABLE READ"sv,
                                       "LOCK TABLE schema_version IN SHARE ROW EXCLUSIVE MODE"sv,
                                       "SET LOCAL synchronous_commit = off"sv};
/// A transaction of its own that writes to the log, and so waits at its commit for the log to reach the disk as far as
/// there. It writes a message for those who decode the log, and nothing else.
constexpr std::string_view kPostgresFlush = "SELECT pg_logical_emit_message(true, 'briscola', '')";
/// Once contended writes have committed they are refused only when they were not kept, or when that cannot be told in
/// time: the wait for the disk after their commit has at least this long, whatever is left of their deadline, and the
/// lookup of their outcome, when that wait fails, this long more.
constexpr std::chrono::milliseconds kDiskTime(1000);
constexpr std::chrono::milliseconds kLookupTime(2000);
// Its write meets another only at the same row, which the later of the two then finds changed, and runs again.
constexpr std::array kPostgresPresence{"BEGIN ISOLATION LEVEL REPEATABLE READ"sv,
                                       "LOCK TABLE schema_version IN ROW SHARE MODE"sv};
constexpr std::array kPostgresWriteAlone{"BEGIN ISOLATION LEVEL SERIALIZABLE"sv,
                                         "LOCK TABLE schema_version IN EXCLUSIVE MODE"sv};
constexpr int kAttemptsBeforeAlone = 8;
/// The most contended writes in one transaction, which runs them one after another.
constexpr std::size_t kMostGathered = 32;
/// How much sooner than the last of the deadlines of contended writes that run together the deadline of the one whose
/// thread runs them may come.
constexpr std::chrono::milliseconds kLeaderSlack(100);

/// Bringing the schema up to date may wait for another process that does so, and may rewrite a table.
constexpr std::chrono::minutes kMigrationPatience(1);

/// The deadline of the `DeadlineScope` that the thread is in, if any.
thread_local std::optional<Deadline> scopeDeadline;

/// `path` as an SQLite address that opens the file there, and makes none when there is none: a file that went between
/// the look at its place and its opening must not be made anew.
std::string existingFile(const std::string& path) {
    std::string address = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            address += c == '%' ? "%25" : c == '?' ? "%3F" : "%23";
        else
            address += c;
    }
    return address + "?mode=rw";
}

bool rollBack(Connection& connection) {
    try {
        connection.run("ROLLBACK");
        return true;
    } catch (const StorageError&) {
        return false;
    }
}

} // namespace

Database::DeadlineScope::DeadlineScope(Deadline deadline) : _outer(scopeDeadline) {
    scopeDeadline = deadline;
}

Database::DeadlineScope::~DeadlineScope() {
    scopeDeadline = _outer;
}

Database::Database(std::string address, FaultInjector fault, std::chrono::milliseconds patience)
    : _address(std::move(address)), _engine(engineOf(_address)), _patience(patience) {
    const Work migration = [this](Transaction& sql) { migrate(sql, _engine); };
    const Deadline deadline = std::chrono::steady_clock::now() + kMigrationPatience;
    if (_engine == Engine::Postgres)
        runOnPool(kPostgresMigrate, migration, deadline);
    else
        runOnWriter(kSqliteWrite, migration, deadline);
    _opened = true;
    _fault = std::move(fault);
    if (_engine == Engine::Sqlite && _address != kInMemory)
        _checkpointer = std::jthread([this](const std::stop_token& stop) { checkpointUntil(stop); });
}

/// A file that has moved since the last transaction still has its log where it was, for the next start to find.
Database::~Database() {
    _checkpointer = {};
    if (!_file || placeOfFile() == Place::There)
        return;
    const Deadline deadline = std::chrono::steady_clock::now() + _patience;
    finishSetAsideLog(deadline);
    if (_writer)
        close(_writer, deadline);
    while (!_pool.empty()) {
        close(_pool.back(), deadline);
        _pool.pop_back();
    }
}

void Database::transact(Access access, const Work& work) {
    const Deadline deadline = scopeDeadline.value_or(std::chrono::steady_clock::now() + _patience);
    if (access == Access::Lookup) {
        if (_address == kInMemory)
            runOnWriter({}, work, deadline);
        else
            runOnPool({}, work, deadline);
    } else if (_engine == Engine::Sqlite) {
        // A database in memory exists on its one connection only.
        if (access != Access::Read || _address == kInMemory)
            runOnWriter(kSqliteWrite, work, deadline);
        else
            runOnPool(kSqliteRead, work, deadline);
    } else if (access == Access::Read) {
        runOnPool(kPostgresRead, work, deadline);
    } else if (access == Access::Contended) {
        gather(work, deadline);
    } else if (access == Access::Presence) {
        write(kPostgresPresence, kPostgresPresence, work, deadline);
    } else {
        write(kPostgresWrite, kPostgresWriteInTurn, work, deadline);
    }
}

void Database::write(Opening first, Opening again, const Work& work, Deadline deadline,
                     std::unique_ptr<Connection>* held) {
    for (int attempt = 1;; ++attempt) {
        const Opening opening = attempt == 1                      ? first
                                : attempt <= kAttemptsBeforeAlone ? again
                                                                  : Opening(kPostgresWriteAlone);
        try {
            if (held != nullptr)
                run(*held, opening, work, deadline);
            else
                runOnPool(opening, work, deadline);
            return;
        } catch (const StorageConflict&) {
            if (attempt > kAttemptsBeforeAlone || std::chrono::steady_clock::now() >= deadline)
                throw;
        }
    }
}

/// The thread that asked for a contended write waits while the write may run, and leaves only once it is done or
/// withdrawn. A transaction runs the work only after finding the write waiting, which makes it running: so the work,
/// and all that it refers to on the asking thread, never runs after that thread has gone. All but `deadline` is
/// guarded by `_gatherMutex`.
struct Database::Gathered {
    enum class State {
        /// In line, or in a transaction that has not come to it: it is withdrawn when its deadline comes.
        Waiting,
        /// Its work runs, or has run, in the transaction that took it: it waits for that one's outcome.
        Running,
        /// Answered, by `failure` or, when there is none, as done. The asking thread may have gone.
        Done,
        /// The asking thread has gone without an answer from a transaction.
        Withdrawn,
    };

    Gathered(const Work& asked, Deadline until) : work(&asked), deadline(until) {}

    void finish(std::exception_ptr outcome) {
        failure = std::move(outcome);
        state = State::Done;
        work = nullptr;
    }

    /// The asking thread's, while that waits for the write; none once it may have gone.
    const Work* work;
    const Deadline deadline;
    State state = State::Waiting;
    std::exception_ptr failure;
};

class Database::Lease {
public:
    explicit Lease(Database& owner) : _database(owner) {
        const std::scoped_lock lock(_database._poolMutex);
        if (!_database._pool.empty()) {
            connection = std::move(_database._pool.back());
            _database._pool.pop_back();
        }
    }
    ~Lease() {
        _database.dropIfStale(connection);
        const std::scoped_lock lock(_database._poolMutex);
        if (connection)
            _database._pool.push_back(std::move(connection));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::unique_ptr<Connection> connection;

private:
    Database& _database;
};

/// A thread whose write waits, and that finds no transaction of gathered writes running, runs one with the first that
/// wait then, if its own deadline comes at most a moment before the last of theirs; the others wait for it. So the
/// thread that runs a transaction to the last of their deadlines is never one that should have been answered much
/// sooner, and where their deadlines are close, as they are but after a stall, the first thread to wake runs it. Each
/// write waits in turn only for the transaction that runs when it comes, and then for its own, and is withdrawn at its
/// deadline unless its work has begun.
void Database::gather(const Work& work, Deadline deadline) {
    using enum Gathered::State;
    const auto mine = std::make_shared<Gathered>(work, deadline);
    std::unique_lock lock(_gatherMutex);
    _gathering.push_back(mine);
    while (mine->state != Done) {
        if (mine->state == Running) {
            _gatherDone.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            std::erase(_gathering, mine);
            mine->state = Withdrawn;
            mine->work = nullptr;
            // It may have been the one to run the next transaction.
            _gatherDone.notify_all();
            throw StorageTimeout();
        }
        const auto first = _gathering.begin();
        const auto end = first + static_cast<std::ptrdiff_t>(std::min(_gathering.size(), kMostGathered));
        const auto next = std::ranges::subrange(first, end);
        if (!_gatheredRunning && std::ranges::find(next, mine) != end &&
            deadline + kLeaderSlack >= std::ranges::max(next, {}, &Gathered::deadline)->deadline) {
            // Its own goes first, so that the wait for the lock falls on one that has about the most time.
            Group together{mine};
            std::copy_if(first, end, std::back_inserter(together), [&](const auto& other) { return other != mine; });
            _gathering.erase(first, end);
            _gatheredRunning = true;
            lock.unlock();
            runGathered(together);
            lock.lock();
        } else {
            _gatherDone.wait_until(lock, deadline);
        }
    }
    if (mine->failure)
        std::rethrow_exception(mine->failure);
}

/// Each write runs from a savepoint of its own, so that one refused leaves the others whole; a failure of the
/// database fails them all, and all run again after a conflict. The transaction may last until the last of their
/// deadlines, but a write whose own has passed when its turn comes is not run, and one whose work ends after it is
/// undone: each is refused alone.
void Database::runGathered(const Group& together) {
    using enum Gathered::State;
    const auto answer = [this](Gathered& gathered, std::exception_ptr outcome) {
        gathered.finish(std::move(outcome));
        _gatherDone.notify_all();
    };
    const Work all = [&](Transaction& sql) {
        {
            // Run again, after a conflict undid what they did.
            const std::scoped_lock lock(_gatherMutex);
            for (const auto& gathered : together) {
                if (gathered->state == Running)
                    gathered->state = Waiting;
            }
        }
        for (const auto& gathered : together) {
            const Work* work = nullptr;
            {
                const std::scoped_lock lock(_gatherMutex);
                if (gathered->state != Waiting)
                    continue;
                if (std::chrono::steady_clock::now() >= gathered->deadline) {
                    answer(*gathered, std::make_exception_ptr(StorageTimeout()));
                    continue;
                }
                gathered->state = Running;
                work = gathered->work;
            }
            std::exception_ptr refusal;
            sql.execute("SAVEPOINT gathered");
            try {
                (*work)(sql);
            } catch (const StorageError&) {
                throw;
            } catch (...) {
                refusal = std::current_exception();
            }
            const bool late = std::chrono::steady_clock::now() >= gathered->deadline;
            if (refusal || late)
                sql.execute("ROLLBACK TO SAVEPOINT gathered");
            const std::scoped_lock lock(_gatherMutex);
            if (late)
                answer(*gathered, std::make_exception_ptr(StorageTimeout()));
            else
                gathered->failure = refusal;
        }
    };
    const Deadline last = std::ranges::max(together | std::views::transform(&Gathered::deadline));
    Lease lease(*this);
    std::exception_ptr failure;
    try {
        write(kPostgresGathered, kPostgresGathered, all, last, &lease.connection);
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // The next may run while this one's commit goes to the disk.
        const std::scoped_lock lock(_gatherMutex);
        _gatheredRunning = false;
        _gatherDone.notify_all();
    }
    const std::exception_ptr unkept = failure ? nullptr : awaitDisk(lease.connection, last);
    const std::scoped_lock lock(_gatherMutex);
    for (const auto& gathered : together) {
        if (gathered->state == Running)
            gathered->finish(failure ? failure : gathered->failure ? gathered->failure : unkept);
        else if (gathered->state == Waiting)
            gathered->finish(failure);
    }
    _gatherDone.notify_all();
}

/// The disk has it once a commit after it, on the same connection, has waited for the disk: on another, that commit
/// could come after a crash that lost this one. When that fails, the outcome is looked up.
std::exception_ptr Database::awaitDisk(std::unique_ptr<Connection>& committing, Deadline deadline) {
    const std::string id = committing ? committing->lastCommitted() : "";
    std::string failure = "the connection was lost";
    if (committing) {
        try {
            run(
                committing, {}, [](Transaction& sql) { sql.number(kPostgresFlush); },
                std::max(deadline, std::chrono::steady_clock::now() + kDiskTime));
            return nullptr;
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    const CommitOutcome outcome =
        id.empty() ? CommitOutcome::Unknown : outcomeOf(id, std::chrono::steady_clock::now() + kLookupTime);
    if (outcome == CommitOutcome::Committed)
        return nullptr;
    if (outcome == CommitOutcome::NotCommitted)
        return std::make_exception_ptr(StorageError("a commit was lost by the database: " + failure));
    return std::make_exception_ptr(StorageOutcomeUnknown("the outcome of a commit is unknown: " + failure));
}

CommitOutcome Database::outcomeOf(const std::string& transaction, Deadline deadline) const {
    return OutcomeLookup(_address, deadline).outcomeOf(transaction);
}

void Database::runOnWriter(Opening opening, const Work& work, Deadline deadline) {
    const std::unique_lock lock(_writerMutex, deadline);
    if (!lock.owns_lock())
        throw StorageTimeout();
    run(_writer, opening, work, deadline);
}

void Database::runOnPool(Opening opening, const Work& work, Deadline deadline) {
    Lease lease(*this);
    run(lease.connection, opening, work, deadline);
}

void Database::run(std::unique_ptr<Connection>& connection, Opening opening, const Work& work, Deadline deadline) {
    dropIfStale(connection);
    if (!connection) {
        try {
            connection = connect(deadline);
        } catch (const StorageError&) {
            sayIfLogFinished();
            throw;
        }
    }
    connection->setDeadline(deadline);
    const bool lookup = opening.empty();
    Transaction sql(*connection, _fault, lookup);
    try {
        for (const std::string_view statement : opening)
            sql.execute(statement);
        work(sql);
        if (lookup)
            connection->flush();
        else
            sql.commit();
    } catch (const std::exception&) {
        connection->abandon();
        const bool unusable = !connection->usable();
        // A connection that cannot even roll back is lost; the next transaction opens another. Rolling back when no
        // transaction is open is harmless on PostgreSQL, and on SQLite merely costs the connection. The others are
        // closed only then, since finishing a log that has moved waits for every transaction, this one's too.
        const bool rolledBack = rollBack(*connection);
        if (unusable)
            forgetUnusableConnections();
        if ((!rolledBack || unusable) && _address != kInMemory)
            close(connection, deadline);
        sayIfLogFinished();
        throw;
    }
}

/// Throws, once, to say that the log of a file that has moved was finished in it: a failure of a transaction is what
/// the log hears of.
void Database::sayIfLogFinished() {
    if (_logFinishedUnsaid.exchange(false))
        throw StorageError(std::string(kLogFinished));
}

void Database::dropIfStale(std::unique_ptr<Connection>& connection) {
    if (connection && connection->generation != _unusableFound.load())
        close(connection, std::chrono::steady_clock::now() + kCheckpointPeriod);
}

void Database::forgetUnusableConnections() {
    ++_unusableFound;
    std::vector<std::unique_ptr<Connection>> idle;
    {
        const std::scoped_lock lock(_poolMutex);
        idle.swap(_pool);
    }
    for (auto& connection : idle)
        close(connection, std::chrono::steady_clock::now() + kCheckpointPeriod);
}

/// When its file is no longer where it was opened, its log is first finished through it. One that cannot finish it by
/// `deadline` is set aside for the checkpointer, unless another is already.
void Database::close(std::unique_ptr<Connection>& connection, Deadline deadline) {
    if (connection && _file && placeOfFile() != Place::There && !finishLog(*connection, deadline)) {
        const std::scoped_lock lock(_oldFileMutex);
        if (!_setAside && !_logFinished)
            _setAside = std::move(connection);
    }
    connection.reset();
}

/// Answers whether the log is finished, by this connection or before.
bool Database::finishLog(Connection& connection, Deadline deadline) {
    const std::scoped_lock lock(_oldFileMutex);
    if (_logFinished)
        return true;
    try {
        connection.setDeadline(deadline);
        // SQLite answers whether a reader or a writer kept it from finishing.
        _logFinished = connection.run(kFinishLog, {}, 3).front() == "0";
    } catch (const StorageError&) {
        return false; // The file itself has failed, and the next try may find it well again.
    }
    if (_logFinished) {
        _setAside.reset();
        _logFinishedUnsaid = true;
    }
    return _logFinished;
}

void Database::finishSetAsideLog(Deadline deadline) {
    std::unique_ptr<Connection> connection;
    {
        const std::scoped_lock lock(_oldFileMutex);
        connection = std::move(_setAside);
    }
    close(connection, deadline);
}

Database::Place Database::placeOfFile() const {
    struct stat found {};
    if (stat(_address.c_str(), &found) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Place::Gone : Place::There; // Opening it will say what is wrong.
    return !_file || *_file == FileIdentity{.device = found.st_dev, .inode = found.st_ino} ? Place::There
                                                                                           : Place::Replaced;
}

/// Throws unless the file at the address is the one that was opened first, and `opened`, if any, has that one open.
void Database::refuseUnlessInPlace(const Connection* opened) {
    const Place place = placeOfFile();
    if (place == Place::There && (opened == nullptr || opened->usable())) {
        if (opened != nullptr) {
            const std::scoped_lock lock(_oldFileMutex);
            _logFinished = false; // It is back, and it is written again.
        }
        return;
    }
    forgetUnusableConnections();
    throw StorageError(std::string(place == Place::Replaced ? kFileReplaced : kFileGone));
}

std::unique_ptr<Connection> Database::connect(Deadline deadline) {
    const bool onDisk = _engine == Engine::Sqlite && _address != kInMemory;
    if (onDisk && _opened)
        refuseUnlessInPlace(nullptr);
    std::unique_ptr<Connection> connection;
    try {
        connection =
            std::make_unique<Connection>(_engine, onDisk && _opened ? existingFile(_address) : _address, deadline);
    } catch (const StorageError&) {
        if (onDisk && _opened)
            refuseUnlessInPlace(nullptr); // It went while this opened it.
        throw;
    }
    connection->generation = _unusableFound.load();
    // Before it reads anything, and so before it opens the log that it finds beside the file.
    struct stat found {};
    if (onDisk && !_opened && stat(_address.c_str(), &found) == 0 && connection->usable())
        _file = FileIdentity{.device = found.st_dev, .inode = found.st_ino};
    else if (onDisk)
        refuseUnlessInPlace(connection.get());
    if (_engine == Engine::Postgres) {
        connection->script(kPostgresSetup);
    } else {
        for (const std::string_view statement : kSqliteSetup)
            connection->run(statement, {}, 1);
        connection->run("PRAGMA journal_size_limit = " + std::to_string(kLogLimit), {}, 1);
    }
    return connection;
}

/// Copies what it can of the log into the file, beside the writers, and answers how many frames the log holds.
std::int64_t Database::copyLog(Connection& connection) {
    // Whether it was kept from copying all, the frames in the log, and those copied.
    return std::stoll(connection.run("PRAGMA wal_checkpoint(PASSIVE)", {}, 3).at(1));
}

/// Copies what is left of the log into the file and begins it again, with this process's writers held back on their
/// mutex, rather than on SQLite's lock, which they would poll; it waits there only for the readers in hand. First it
/// copies, beside the writers, what came while it copied, until little comes: what is copied, and what is on the disk,
/// is not copied or flushed again, and the writers wait for no more than that little.
void Database::restartLog(Connection& connection, std::int64_t frames) {
    constexpr int kMostRounds = 3;
    constexpr std::int64_t kFewFrames = 64;
    for (int round = 0; round < kMostRounds; ++round) {
        const std::int64_t before = std::exchange(frames, copyLog(connection));
        if (frames - before < kFewFrames)
            break;
    }
    if (frames < kLogRestartFrames)
        return; // A writer has begun it anew.
    const auto deadline = std::chrono::steady_clock::now() + kLogRestartPatience;
    const std::unique_lock writers(_writerMutex, deadline);
    if (!writers.owns_lock())
        return;
    connection.setDeadline(deadline);
    connection.run("PRAGMA wal_checkpoint(RESTART)", {}, 3);
}

/// Copies SQLite's log into the database file. Left to SQLite, that happens inside a commit while every other writer
/// waits, so its own threshold is set high, and when that is reached little is left to copy.
void Database::checkpointUntil(const std::stop_token& stop) {
    std::unique_ptr<Connection> connection;
    std::mutex mutex;
    std::unique_lock sleeping(mutex);
    std::condition_variable_any alarm;
    const std::string log = _address + "-wal";
    auto due = std::chrono::steady_clock::now();
    while (!alarm.wait_for(sleeping, stop, kLogWatchPeriod, [&] { return stop.stop_requested(); })) {
        std::error_code absent;
        const auto logSize = std::filesystem::file_size(log, absent);
        if (std::chrono::steady_clock::now() < due && (absent || logSize <= kLogLimit))
            continue;
        due = std::chrono::steady_clock::now() + kCheckpointPeriod;
        const Deadline deadline = std::chrono::steady_clock::now() + _patience;
        finishSetAsideLog(deadline);
        try {
            dropIfStale(connection);
            if (!connection)
                connection = connect(deadline);
            connection->setDeadline(deadline);
            if (const std::int64_t frames = copyLog(*connection); frames >= kLogRestartFrames)
                restartLog(*connection, frames);
        } catch (const StorageError&) {
            if (connection && !connection->usable())
                forgetUnusableConnections();
            close(connection, deadline); // Nothing is lost, and the next round tries again.
        }
    }
}

} // namespace briscola::server
