#pragma once

#include "server/storage/Transaction.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace briscola::server {

/// A `Lookup` reads with a single statement, which is a transaction of its own: it needs no `BEGIN` nor `COMMIT`.
/// A `Contended` write is one that meets others at the same rows, as players looking for a seat meet at the oldest
/// table: on PostgreSQL those that a process has to run at one time run together, one after another in a single
/// transaction, and in turn with those of other processes, rather than side by side and again after each conflict.
/// A `Presence` write records only its caller's own sign of life: on PostgreSQL it sees the database as it was when it
/// began, and is not refused for what the writes beside it have read, as a sign of life from each seat of a table would
/// otherwise be for the others'. It meets another write only at a row that both write, where the later of the two runs
/// again and then sees the other's outcome. So a write that decides on a sign of life, or changes what a sign of life
/// decides on, must also write the row that the sign of life writes, even if it changes nothing in it.
enum class Access { Read, Write, Lookup, Contended, Presence };

/// Runs transactions from any thread. Writes run as if one after the other, also among several processes on one
/// PostgreSQL; a `Presence` does so only beside the writes that write one of its rows, and beside any other it may miss
/// that write's outcome while that write misses its own. A read sees all that was committed when it began, and nothing
/// that was not.
class Database {
public:
    using Work = std::function<void(Transaction&)>;

    /// While one lasts, every transaction that its thread runs must be done by its deadline, rather than within the
    /// database's patience from its start: so the transactions of one request share the time that it may take.
    class DeadlineScope {
    public:
        explicit DeadlineScope(Deadline deadline);
        ~DeadlineScope();
        DeadlineScope(const DeadlineScope&) = delete;
        DeadlineScope& operator=(const DeadlineScope&) = delete;

    private:
        std::optional<Deadline> _outer;
    };

    /// `address` is a PostgreSQL address, a file's path for SQLite or ":memory:". Brings the schema up to date.
    /// Throws `StorageError` when the database cannot be used. `patience` is the time that a transaction may take
    /// outside a `DeadlineScope`. What the database, or a change of its file, has to say beside the outcomes of
    /// transactions goes to `notices`.
    explicit Database(std::string address, FaultInjector fault = {},
                      std::chrono::milliseconds patience = kStoragePatience, Notices notices = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Commits what `work` did, or nothing when it throws. `work` runs again after a conflict, while time is left, so
    /// it must leave no trace outside the transaction but its result. A transaction that reaches its COMMIT only
    /// after the deadline, or whose database does not answer in time, fails with `StorageError`, having changed
    /// nothing. One whose COMMIT went unanswered on PostgreSQL ends as that COMMIT did, which is learned by its
    /// receipt; when that cannot be learned within `kOutcomePatience` after the deadline, it fails with
    /// `StorageOutcomeUnknown`, and may have been kept.
    void transact(Access access, const Work& work);

    bool takesOneWriter() const { return _engine == Engine::Sqlite; }

    /// Learns what became of the transaction whose receipt is `receipt` (as `Connection::lastCommitted` names it), on
    /// a connection of its own, and waits for the disk to hold all that was committed before the answer, so that
    /// `Committed` survives a crash. From then on that transaction can no longer commit. Only for a transaction of
    /// this database. Asks again after a failure, and has answered by `deadline`.
    CommitOutcome outcomeOf(const std::string& receipt, Deadline deadline) const;

private:
    /// The statements that begin a transaction; none for a lookup.
    using Opening = std::span<const std::string_view>;
    /// A contended write, held both by the thread that asked for it and by the transaction that runs it.
    struct Gathered;
    using Group = std::vector<std::shared_ptr<Gathered>>;
    /// A connection of the pool, handed back when the lease ends, unless it has been dropped.
    class Lease {
    public:
        explicit Lease(Database& owner);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::unique_ptr<Connection> connection;

    private:
        Database& _database;
    };

    static constexpr std::string_view kInMemory = ":memory:";
    /// How often SQLite's log is copied into the file, and how long closing a connection may take.
    static constexpr std::chrono::milliseconds kCheckpointPeriod{250};

    /// Runs `work` with `first`, and again with `again` after each conflict, and alone after a few. On `held` if
    /// given, else on a connection of the pool for each attempt.
    void write(Opening first, Opening again, const Work& work, Deadline deadline,
               std::unique_ptr<Connection>* held = nullptr);
    void runOnWriter(Opening opening, const Work& work, Deadline deadline);
    void runOnPool(Opening opening, const Work& work, Deadline deadline);
    void run(std::unique_ptr<Connection>& connection, Opening opening, const Work& work, Deadline deadline);
    std::unique_ptr<Connection> connect(Deadline deadline);
    void dropIfStale(std::unique_ptr<Connection>& connection);
    void forgetUnusableConnections();

    // PostgreSQL's contended writes, in PostgresGathering.cpp, and its receipts, in PostgresReceipts.cpp.
    void gather(const Work& work, Deadline deadline);
    void runGathered(const Group& together);
    /// Answers what the disk has of the transaction that `committing` has just committed, as the exception of each
    /// write that it carried: none when it is kept. Has answered within the outcome's patience after `deadline`.
    std::exception_ptr awaitDisk(std::unique_ptr<Connection>& committing, Deadline deadline);
    void sweepReceiptsUntil(const std::stop_token& stop);

    // SQLite's file and its log, in SqliteFile.cpp.
    std::unique_ptr<Connection> openSqlite(Deadline deadline);
    void close(std::unique_ptr<Connection>& connection, Deadline deadline);
    void checkpointUntil(const std::stop_token& stop);
    std::int64_t copyLog(Connection& connection);
    void restartLog(Connection& connection, std::int64_t frames);
    /// Where the SQLite file that was opened first is now.
    enum class Place { There, Gone, Replaced };
    Place placeOfFile() const;
    void refuseUnlessInPlace(const Connection* opened);
    bool finishLog(Connection& connection, Deadline deadline);
    void finishSetAsideLog(Deadline deadline);

    std::string _address;
    Engine _engine;
    std::chrono::milliseconds _patience;
    FaultInjector _fault;
    Notices _notices;

    /// SQLite takes one writer at a time, and waiting on a mutex is fairer and faster than its polling for a lock.
    std::timed_mutex _writerMutex;
    std::unique_ptr<Connection> _writer;

    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _pool;

    /// The contended writes that wait for a transaction, in the order in which they came, and whether one runs. Guards
    /// the state of every `Gathered`.
    std::mutex _gatherMutex;
    std::condition_variable _gatherDone;
    std::deque<std::shared_ptr<Gathered>> _gathering;
    bool _gatheredRunning = false;

    /// SQLite opens a file that it may not write read-only, and the side files of its log with it. They stay so for
    /// every connection of the process until the last connection that shares them is closed. And a file deleted or
    /// moved is so for every connection that has it open. So each connection found unusable closes all those opened
    /// before it, as soon as each is free, and the next open the file anew.
    std::atomic<std::uint64_t> _unusableFound{0};
    /// Whether the schema has been brought up to date. From then on a missing SQLite file has been deleted or moved,
    /// and is not made anew.
    bool _opened = false;

    /// The SQLite file that the first connection opened, by its device and inode. SQLite finds the side files of its
    /// log by the name of the database, and would take those of the file that was opened for those of another file
    /// put in its place: so no other file is opened, and every connection is checked before it reads anything.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    std::optional<FileIdentity> _file;
    /// Once that file has been deleted, moved or replaced, its log is copied into it through a connection that still
    /// has it open, before the last of those is closed: SQLite leaves the log of a file that has moved where it was,
    /// for the next file of that name to take as its own. A connection kept for that while the log cannot be finished
    /// yet waits here for the checkpointer, which tries again.
    std::mutex _oldFileMutex;
    std::unique_ptr<Connection> _setAside;
    bool _logFinished = false;

    /// Last, so that it has stopped before anything that it uses goes: SQLite's checkpointer, or the thread that drops
    /// PostgreSQL's receipts once no lookup can need them.
    std::jthread _housekeeper;
};

} // namespace briscola::server
