#include "server/storage/Database.h"

#include <algorithm>
#include <ranges>

// PostgreSQL's contended writes: those that a process has at one time run together, one after another in one
// transaction, in turn with those of other processes.
namespace briscola::server {

using namespace std::string_view_literals;

namespace {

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
/// Once contended writes have committed they are refused only when they were not kept: the wait for the disk after
/// their commit has at least this long, whatever is left of their deadline, but for the time that the lookup of their
/// outcome must keep when that wait fails: its statements are sent until the grace before its end.
constexpr std::chrono::milliseconds kDiskTime(1000);
constexpr std::chrono::milliseconds kKeptForTheLookup = 2 * kStorageGrace + std::chrono::milliseconds(1000);
static_assert(kKeptForTheLookup < kOutcomePatience);
/// The most contended writes in one transaction, which runs them one after another.
constexpr std::size_t kMostGathered = 32;
/// How much sooner than the last of the deadlines of contended writes that run together the deadline of the one whose
/// thread runs them may come.
constexpr std::chrono::milliseconds kLeaderSlack(100);

} // namespace

/// The thread that asked for a contended write waits while the write may run, and leaves only once it is done or
/// withdrawn. A transaction runs the work only after finding the write waiting, which makes it running: so the work,
/// and all that it refers to on the asking thread, never runs after that thread has gone. All but `deadline` is
/// guarded by `_gatherMutex`.
struct Database::Gathered {
    enum class State {
        /// In line, or in a transaction that has not come to it: it is withdrawn when its deadline comes.
        Waiting,
        /// Its work runs in the transaction that took it, and the asking thread waits for it.
        Running,
        /// Its work has run, and waits for the transaction's outcome: it may be run again after a conflict, and is
        /// withdrawn when it has waited as long as its own deadline allows, its outcome unknown.
        Ran,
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

/// A thread whose write waits, and that finds no transaction of gathered writes running, runs one with the first that
/// wait then, if its own deadline comes at most a moment before the last of theirs; the others wait for it. So the
/// thread that runs a transaction to the last of their deadlines is never one that should have been answered much
/// sooner, and where their deadlines are close, as they are but after a stall, the first thread to wake runs it. Each
/// write waits in turn only for the transaction that runs when it comes, and then for its own: it is withdrawn at its
/// deadline unless its work has begun, and once its work has run, within the outcome's patience after the deadline.
void Database::gather(const Work& work, Deadline deadline) {
    using enum Gathered::State;
    const auto mine = std::make_shared<Gathered>(work, deadline);
    std::unique_lock lock(_gatherMutex);
    _gathering.push_back(mine);
    const Deadline bound = deadline + kOutcomePatience;
    while (mine->state != Done) {
        // Its work may end unheard, so the wait ends by its bound; but it cannot leave while its work runs.
        if (mine->state == Running) {
            if (std::chrono::steady_clock::now() < bound)
                _gatherDone.wait_until(lock, bound);
            else
                _gatherDone.wait(lock);
            continue;
        }
        if (mine->state == Ran) {
            if (_gatherDone.wait_until(lock, bound) == std::cv_status::timeout && mine->state == Ran) {
                mine->state = Withdrawn;
                mine->work = nullptr;
                throw StorageOutcomeUnknown("the outcome of a commit could not be learned in time: it was still "
                                            "awaited for writes that had more");
            }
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
/// undone: each is refused alone, and at once. The wait for the disk after the commit, and the lookup when that fails,
/// keep to the earliest deadline of the writes that the commit carries.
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
                if (gathered->state == Running || gathered->state == Ran)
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
            // Undone before anything that follows it in the transaction, the COMMIT included, can be.
            if (refusal || late)
                sql.execute("ROLLBACK TO SAVEPOINT gathered");
            const std::scoped_lock lock(_gatherMutex);
            if (late)
                answer(*gathered, std::make_exception_ptr(StorageTimeout()));
            else if (refusal)
                answer(*gathered, refusal);
            else
                gathered->state = Ran;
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
    std::optional<Deadline> earliest;
    {
        // The next may run while this one's commit goes to the disk.
        const std::scoped_lock lock(_gatherMutex);
        _gatheredRunning = false;
        _gatherDone.notify_all();
        for (const auto& gathered : together) {
            if (gathered->state == Ran)
                earliest = std::min(earliest.value_or(gathered->deadline), gathered->deadline);
        }
    }
    const std::exception_ptr unkept = failure || !earliest ? nullptr : awaitDisk(lease.connection, *earliest);
    const std::scoped_lock lock(_gatherMutex);
    for (const auto& gathered : together) {
        if (gathered->state == Running || gathered->state == Ran)
            gathered->finish(failure ? failure : unkept);
        else if (gathered->state == Waiting)
            gathered->finish(failure ? failure : std::make_exception_ptr(StorageTimeout()));
    }
    _gatherDone.notify_all();
}

/// The disk has it once a commit after it, on the same connection, has waited for the disk: on another, that commit
/// could come after a crash that lost this one. When that fails, the outcome is learned by the receipt.
std::exception_ptr Database::awaitDisk(std::unique_ptr<Connection>& committing, Deadline deadline) {
    const Deadline answerBy = deadline + kOutcomePatience;
    const std::string receipt = committing ? committing->lastCommitted() : "";
    if (committing && receipt.empty())
        return nullptr; // It wrote nothing.
    std::string failure = "the connection was lost";
    if (committing) {
        const auto now = std::chrono::steady_clock::now();
        try {
            run(
                committing, {}, [](Transaction& sql) { sql.number(kPostgresFlush); },
                std::min(std::max(deadline, now + kDiskTime), answerBy - kKeptForTheLookup));
            return nullptr;
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    const CommitOutcome outcome = receipt.empty() ? CommitOutcome::Unknown : outcomeOf(receipt, answerBy);
    if (outcome == CommitOutcome::Committed)
        return nullptr;
    if (outcome == CommitOutcome::NotCommitted)
        return std::make_exception_ptr(StorageError("a commit was lost by the database: " + failure));
    return std::make_exception_ptr(StorageOutcomeUnknown("the outcome of a commit is unknown: " + failure));
}

} // namespace briscola::server
