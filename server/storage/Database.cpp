#include "server/storage/Database.h"

#include "server/storage/PostgresOutcome.h"
#include "server/storage/Schema.h"

#include <utility>

// Chooses the engine's way for each kind of transaction, pools the connections, and runs a transaction again after a
// conflict. What is particular to SQLite's file is in SqliteFile.cpp, and PostgreSQL's contended writes are in
// PostgresGathering.cpp.
namespace briscola::server {

using namespace std::string_view_literals;

namespace {

constexpr std::array kSqliteRead{"BEGIN"sv};
constexpr std::array kSqliteWrite{"BEGIN IMMEDIATE"sv};

// Sent whole, in one round trip. A commit is acknowledged only once its log is on the disk, as PostgreSQL does unless
// told otherwise, so that it survives a crash of the database as well as the death of any server process. The
// statements of a game, which look up a few rows by their keys, are planned once for all values: left to choose,
// PostgreSQL plans most of them afresh at each run. Only the reads of the rankings need plans made for their values.
constexpr auto kPostgresSetup = "SET client_encoding = 'UTF8'; SET plan_cache_mode = force_generic_plan"sv;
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
// Its write meets another only at the same row, which the later of the two then finds changed, and runs again.
constexpr std::array kPostgresPresence{"BEGIN ISOLATION LEVEL REPEATABLE READ"sv,
                                       "LOCK TABLE schema_version IN ROW SHARE MODE"sv};
constexpr std::array kPostgresWriteAlone{"BEGIN ISOLATION LEVEL SERIALIZABLE"sv,
                                         "LOCK TABLE schema_version IN EXCLUSIVE MODE"sv};
constexpr int kAttemptsBeforeAlone = 8;
/// Bringing the schema up to date may wait for another process that does so, and may rewrite a table.
constexpr std::chrono::minutes kMigrationPatience(1);

/// The deadline of the `DeadlineScope` that the thread is in, if any.
thread_local std::optional<Deadline> scopeDeadline;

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

Database::Database(std::string address, FaultInjector fault, std::chrono::milliseconds patience, Notices notices)
    : _address(std::move(address)), _engine(engineOf(_address)), _patience(patience), _notices(std::move(notices)) {
    // SQLite would take a URI for a file of that name, which the checks of its place could not find.
    if (_engine == Engine::Sqlite && _address.starts_with("file:"))
        throw StorageError("it is named by an SQLite URI; give the path of its file instead");
    const Work migration = [this](Transaction& sql) { migrate(sql, _engine); };
    const Deadline deadline = std::chrono::steady_clock::now() + kMigrationPatience;
    if (_engine == Engine::Postgres)
        runOnPool(kPostgresMigrate, migration, deadline);
    else
        runOnWriter(kSqliteWrite, migration, deadline);
    _opened = true;
    _fault = std::move(fault);
    if (_engine == Engine::Postgres)
        _housekeeper = std::jthread([this](const std::stop_token& stop) { sweepReceiptsUntil(stop); });
    else if (_address != kInMemory)
        _housekeeper = std::jthread([this](const std::stop_token& stop) { checkpointUntil(stop); });
}

/// A file that has moved since the last transaction still has its log where it was, for the next start to find.
Database::~Database() {
    _housekeeper = {};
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

Database::Lease::Lease(Database& owner) : _database(owner) {
    const std::scoped_lock lock(_database._poolMutex);
    if (!_database._pool.empty()) {
        connection = std::move(_database._pool.back());
        _database._pool.pop_back();
    }
}

Database::Lease::~Lease() {
    _database.dropIfStale(connection);
    const std::scoped_lock lock(_database._poolMutex);
    if (connection)
        _database._pool.push_back(std::move(connection));
}

CommitOutcome Database::outcomeOf(const std::string& receipt, Deadline deadline) const {
    return OutcomeLookup(_address, deadline, std::make_shared<const Notices>(_notices)).outcomeOf(receipt);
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
    if (!connection)
        connection = connect(deadline);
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
        throw;
    }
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

std::unique_ptr<Connection> Database::connect(Deadline deadline) {
    if (_engine == Engine::Sqlite)
        return openSqlite(deadline);
    auto connection = std::make_unique<Connection>(_engine, _address, deadline, _notices);
    connection->generation = _unusableFound.load();
    connection->script(kPostgresSetup);
    return connection;
}

} // namespace briscola::server
