#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace briscola::server {

/// The database could not do what was asked. The message is one line and holds no bound value.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The transaction ran into another one, and may succeed when it is run again.
class StorageConflict : public StorageError {
public:
    using StorageError::StorageError;
};

/// The time given to a transaction ran out before it was done, and nothing of it was kept.
class StorageTimeout : public StorageError {
public:
    StorageTimeout() : StorageError("the time for the database ran out") {}
};

/// What became of a PostgreSQL transaction whose COMMIT was sent, as learned on another connection.
enum class CommitOutcome {
    /// Committed, and on the disk.
    Committed,
    /// Rolled back, or lost in a crash of the database, and never to commit.
    NotCommitted,
    /// Not learned in time: it may have committed, or may still.
    Unknown,
};

/// A COMMIT went unanswered, or was answered before the disk had it and the wait for the disk failed, and whether it
/// was kept could not be learned in time. Not a refusal: the write may have been kept.
class StorageOutcomeUnknown : public StorageError {
public:
    using StorageError::StorageError;
};

/// Why SQLite refuses to go on with a file that is no longer where it was opened.
inline constexpr std::string_view kFileGone = "the database file has been deleted or moved";
/// Copies all of SQLite's log into the file that the connection has open, wherever that file is now, and empties it.
inline constexpr std::string_view kFinishLog = "PRAGMA wal_checkpoint(TRUNCATE)";

/// When the database must have done what it was asked.
using Deadline = std::chrono::steady_clock::time_point;

/// How long the database work of one request may take, counted from when the request was read, while it waits for
/// its turn included. The app gives up on a reply that makes no progress for 20 s. Half of that leaves room for the
/// database's own refusal, which may come a little later, and for the reply to travel, so that a request whose
/// database is stalled hears "storage failed" rather than nothing, and the app asks again.
inline constexpr std::chrono::milliseconds kStoragePatience(10000);
/// How long after the deadline an answer from the database is still awaited: a database that works refuses on its own
/// by the deadline, give or take a moment, and its refusal must be heard.
inline constexpr std::chrono::milliseconds kStorageGrace(2000);
/// How long after the deadline the outcome of a COMMIT whose answer was lost is still learned, so that a stall shorter
/// than the app's wait is answered by what became of the write. With the patience it leaves two seconds of the app's
/// 20 for the reply to travel.
inline constexpr std::chrono::milliseconds kOutcomePatience(8000);

enum class Engine { Sqlite, Postgres };

/// PostgreSQL for a "postgresql://" or "postgres://" URL and for libpq's "key=value" settings, SQLite for the rest.
Engine engineOf(std::string_view address);

using Parameter = std::variant<std::int64_t, std::string_view>;

/// Takes a line for the server's log, such as a warning of the database's own.
using Notices = std::function<void(const std::string&)>;

/// One connection with its prepared statements: the only code that sees SOCI or libpq. For one thread at a time.
class Connection {
public:
    struct Session;

    /// Throws `StorageError` when the connection cannot be made by `deadline`. What the database says beside its
    /// answers, as while the connection is made, goes to `notices`.
    Connection(Engine engine, const std::string& address, Deadline deadline, Notices notices = {});
    ~Connection();

    /// Each statement from now on must be done by `deadline`, which is that of a new transaction. One that would be
    /// sent later fails with `StorageTimeout`, unsent, but for a ROLLBACK. No wait for an answer lasts more than
    /// `kStorageGrace` longer, but the learning of what became of a COMMIT whose answer was lost, which lasts until
    /// `kOutcomePatience` after it. On PostgreSQL a COMMIT that the database comes to more than a second after it, by
    /// its own clock, is refused there.
    void setDeadline(Deadline deadline);

    /// Runs `sql`, in which each "?" stands for the next parameter. Answers the cells as text, row after row.
    /// The statement stays prepared, so the same `sql` must always come with the same types and number of columns.
    std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters = {},
                                 std::size_t columns = 0);

    /// Runs `sql` when its only outcome that matters is whether it fails. PostgreSQL gets it with the next statement
    /// that is run, in the same round trip, and a failure is thrown from there; but once 32 wait, they go at once.
    void queue(std::string_view sql, std::span<const Parameter> parameters = {});
    /// Sends what is queued.
    void flush();
    /// Forgets what is queued, unsent.
    void abandon();

    /// False once the connection can serve no more, whatever becomes of its file: SQLite has refused a write as
    /// read-only (it opens a file that it may not write read-only, and the connection stays so when the file becomes
    /// writable), or its file has been deleted or moved since it was opened.
    bool usable() const;

    /// The receipt of the transaction that the last COMMIT on this connection ended, by which its outcome can be
    /// learned on another connection; empty when that transaction wrote nothing or did not commit, and on SQLite.
    std::string lastCommitted() const;

    /// The owner's count of unusable connections found when this connection was opened.
    std::uint64_t generation = 0;

    /// Runs `sql`, which may hold several statements but no parameters, unprepared. For PostgreSQL.
    void script(std::string_view sql);

private:
    std::unique_ptr<Session> _session;
};

} // namespace briscola::server
