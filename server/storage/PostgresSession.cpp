#include "server/storage/PostgresOutcome.h"
#include "server/storage/PostgresPipeline.h"
#include "server/storage/Session.h"

#include <algorithm>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>

namespace briscola::server {

namespace {

using std::chrono::milliseconds;
using Role = Pipeline::Role;

/// The limits that the database keeps for each of the server's sessions. A statement's limit and a lock's are lowered,
/// or raised, for a transaction that has less, or more, time than this.
constexpr milliseconds kSessionLimit = kStoragePatience;
/// A statement's limit is changed only when it would otherwise outlast the deadline by more than this, so that most
/// transactions need no word about it.
constexpr milliseconds kSlack(1000);
static_assert(kSlack < kStorageGrace);
/// Rolling back comes after the deadline, and is quick.
constexpr milliseconds kRollBackTime(1000);
/// A COMMIT that the database reaches later than this after the deadline is refused there, for by then the outcome
/// may be being learned: so a session that was stopped, or a database that was unreachable, and that runs again later
/// undoes the transaction rather than keep it. Judged on the database's clock alone.
constexpr milliseconds kCommitLatest = kSlack;

/// Whether the statements of a session must wait for its commits to reach the disk, and to a standby as the operator
/// asked. A default of the role, the database or the cluster may say otherwise; the strongest setting is kept.
constexpr std::string_view kDurableCommits =
    "SELECT set_config('synchronous_commit', 'on', false) WHERE current_setting('synchronous_commit') <> "
    "'remote_apply'";

/// The receipt of a transaction that has written, made right before its COMMIT; none for one that has written
/// nothing, whose COMMIT changes nothing. Its latest moment to commit is counted on the database's clock, so that no
/// two clocks need agree: from when the database began the transaction and when it took the receipt, each with the time
/// that was left when its message was sent, and the sooner of the two holds. The database came to each message after
/// it was sent, so a moment so counted comes no sooner than the moment meant, and no later than that by more than the
/// time that the message took to come to it.
constexpr std::string_view kReceipt =
    "INSERT INTO commit_receipts (token, kept, latest) SELECT ?::bigint, true,"
    " LEAST(transaction_timestamp() + ?::float8 * interval '1 millisecond',"
    " statement_timestamp() + ?::float8 * interval '1 millisecond') WHERE pg_current_xact_id_if_assigned() IS NOT NULL";
/// What the database says of a COMMIT that came to it after the receipt's latest moment.
constexpr std::string_view kTooLate = "BR001";

std::string textOf(const Parameter& parameter) {
    if (const auto* number = std::get_if<std::int64_t>(&parameter))
        return std::to_string(*number);
    return std::string(std::get<std::string_view>(parameter));
}

bool isConflict(std::string_view state) {
    return state == "40001" || state == "40P01" || state == "23505"; // serialization, deadlock, duplicate key
}

[[noreturn]] void fail(const std::string& state, const std::string& reason) {
    const std::string message = reason.empty() ? "the database did not answer" : reason;
    if (isConflict(state))
        throw StorageConflict(message);
    throw StorageError(message);
}

/// A new receipt's token: 63 random bits, so that two transactions' never meet while a lookup may need them, and
/// should they meet, the later transaction fails at its receipt and runs again.
std::string newReceipt() {
    thread_local std::mt19937_64 tokens = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return std::to_string(tokens() >> 1);
}

/// PostgreSQL, through libpq. The statements queued are sent with the next one that is run, each prepared the first
/// time, and all their results come back in one round trip.
///
/// Nothing waits for the database beyond the deadline and its grace, but a ROLLBACK, which has a moment of its own, and
/// the learning of the outcome of a COMMIT that went unanswered, by the receipt that its transaction made right before
/// it; which ends within the outcome's patience after the deadline.
class PostgresSession final : public Connection::Session {
public:
    PostgresSession(const std::string& address, Deadline deadline, Notices notices)
        : _address(address), _notices(std::make_shared<const Notices>(std::move(notices))),
          _link(address, deadline, _notices), _deadline(deadline) {
        // Notices from here on would repeat themselves for every session; those of the set-up have gone to the log.
        script(std::string("SET client_min_messages = error; SET statement_timeout = ") +
               std::to_string(kSessionLimit.count()) + "; SET lock_timeout = " + std::to_string(kSessionLimit.count()) +
               "; SET idle_in_transaction_session_timeout = " + std::to_string(kSessionLimit.count()) + "; " +
               std::string(kDurableCommits));
    }

    void setDeadline(Deadline deadline) override {
        _deadline = deadline;
        // The limit set for the transaction before has ended with it.
        _statementLimit = kSessionLimit.count();
        // A connection given up on at a COMMIT whose outcome was then learned has ended with that transaction; the
        // next one has a connection of its own, set up alike.
        if (!_link.lost().empty())
            renew();
    }

    std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters,
                                 std::size_t columns) override {
        add(sql, parameters);
        _queued.back().columns = columns;
        return send();
    }

    void queue(std::string_view sql, std::span<const Parameter> parameters) override {
        add(sql, parameters);
        // Each reply waits in the socket until all are sent, and the sockets hold only so much.
        if (_queued.size() >= kMostQueued)
            send();
    }

    void flush() override {
        if (!_queued.empty())
            send();
    }

    void abandon() override { _queued.clear(); }

    void script(std::string_view sql) override {
        _setup.emplace_back(sql);
        flush();
        if (!_link.lost().empty())
            fail("", _link.lost());
        if (millisecondsUntil(_deadline) <= 0)
            throw StorageTimeout();
        try {
            if (PQsendQuery(_link.get(), std::string(sql).c_str()) == 0)
                _link.lose();
            const Deadline until = _deadline + kStorageGrace;
            _link.sendAll(until);
            std::string failedState;
            std::string failure;
            for (PGresult* result = _link.nextResult(until); result != nullptr; result = _link.nextResult(until)) {
                if (!succeeded(PQresultStatus(result)) && failure.empty()) {
                    failedState = sqlState(result);
                    failure = failureOf(_link, result);
                }
                PQclear(result);
            }
            if (!failure.empty())
                fail(failedState, failure);
        } catch (const LinkLost& lost) {
            fail("", lost.reason);
        }
    }

    bool usable() const override { return true; }

    std::string lastCommitted() const override { return _lastCommitted; }

private:
    static constexpr std::size_t kMostQueued = 32;

    void renew() {
        _link = PostgresLink(_address, _deadline, _notices);
        _prepared.clear();
        const std::vector<std::string> setup = std::exchange(_setup, {});
        try {
            for (const std::string& sql : setup)
                script(sql);
        } catch (const StorageError&) {
            // So that the next transaction tries again from the start.
            _setup = setup;
            _link.abandon("the database did not answer");
            throw;
        }
    }

    void add(std::string_view sql, std::span<const Parameter> parameters) {
        Queued& queued = _queued.emplace_back(Queued{.sql = std::string(sql)});
        for (const Parameter& parameter : parameters)
            queued.values.push_back(textOf(parameter));
    }

    /// Sends what is queued and reads every reply. Answers the cells of the last statement.
    std::vector<std::string> send() {
        std::vector<Queued> batch = std::exchange(_queued, {});
        if (!_link.lost().empty())
            fail("", _link.lost());
        const bool rollingBack = batch.size() == 1 && batch.front().sql == "ROLLBACK";
        // After the deadline only ROLLBACK goes out, and it has a little time of its own. So no COMMIT is sent when
        // its outcome could no longer be told.
        const std::int64_t left = millisecondsUntil(_deadline);
        if (left <= 0 && !rollingBack)
            throw StorageTimeout();
        const Deadline until =
            rollingBack ? std::chrono::steady_clock::now() + kRollBackTime + kStorageGrace : _deadline + kStorageGrace;

        const Pipeline pipeline =
            plan(std::move(batch), rollingBack ? std::nullopt : std::optional(left), std::chrono::steady_clock::now());
        Reading reading;
        if (pipeline.committing)
            _lastCommitted.clear();
        try {
            pipeline.transmit(_link, until);
            reading.collect(_link, pipeline, until);
            if (PQexitPipelineMode(_link.get()) == 0)
                _link.lose();
        } catch (const LinkLost& lost) {
            if (!pipeline.committing)
                fail("", lost.reason);
            settle(pipeline, reading);
        }
        for (auto& [sql, name] : reading.prepared)
            _prepared.emplace(std::move(sql), std::move(name));
        if (reading.failedRole == Role::Commit && reading.failedState == kTooLate)
            throw StorageTimeout();
        if (reading.failedRole && !reading.committed)
            fail(reading.failedState, reading.failure);
        if (pipeline.committing && !reading.committed)
            fail("", _link.lost());
        if (pipeline.committing && reading.receipted)
            _lastCommitted = pipeline.receipt;
        return std::move(reading.cells);
    }

    /// Lays out the messages that carry `batch`, which is to be done `left` milliseconds from now, if it has a
    /// deadline, and is sent at `sent`.
    Pipeline plan(std::vector<Queued> batch, std::optional<std::int64_t> left, Deadline sent) {
        Pipeline pipeline{.batch = std::move(batch)};
        pipeline.committing = pipeline.batch.back().sql == "COMMIT";
        pipeline.opening = pipeline.batch.front().sql.starts_with("BEGIN");
        if (pipeline.opening) {
            _begunAt = sent;
            _readOnly = pipeline.batch.front().sql.ends_with("READ ONLY");
        }
        // The database's own limit ends any one statement by the deadline, so that a database which works refuses
        // before this side gives up on it. It is said only when the limit in force would be far off. The wait for a
        // lock has a limit of its own, which must not end a transaction given more time sooner, as when one process
        // waits for another to bring the schema up to date.
        const bool limiting =
            left && (!_statementLimit || *left > *_statementLimit || *left < *_statementLimit - kSlack.count());
        // Nothing may come before a BEGIN that sets the isolation level, and the limit must come before the lock that
        // an opening takes.
        if (limiting && !pipeline.opening)
            addLimit(pipeline, *left, false);
        for (const Queued& queued : pipeline.batch) {
            const bool last = &queued == &pipeline.batch.back();
            // A transaction that may not write makes no receipt, and changes nothing.
            if (last && pipeline.committing && !_readOnly)
                addReceipt(pipeline, sent);
            addStatement(pipeline, queued, last && pipeline.committing ? Role::Commit : Role::Statement);
            if (limiting && pipeline.opening && &queued == &pipeline.batch.front())
                addLimit(pipeline, *left, true);
            // A limit set since the savepoint is undone with it, and what is in force then is not known here.
            if (queued.sql.starts_with("ROLLBACK TO")) {
                _statementLimit.reset();
                if (left && !last)
                    addLimit(pipeline, *left, false);
            }
        }
        pipeline.steps.push_back({.role = Role::Sync});
        return pipeline;
    }

    /// Right after a BEGIN the limits are said by SETs, since a SELECT there would take the transaction's snapshot
    /// before its lock is granted; elsewhere, as before a lookup, which has no transaction block for a SET to last in,
    /// by one SELECT.
    void addLimit(Pipeline& pipeline, std::int64_t left, bool afterBegin) {
        const std::string milliseconds = std::to_string(left);
        const auto limit = [&](std::string sql) {
            pipeline.steps.push_back(
                {.role = Role::Limit, .queued = &pipeline.added.emplace_back(Queued{.sql = std::move(sql)})});
        };
        if (afterBegin) {
            limit("SET LOCAL statement_timeout = " + milliseconds);
            limit("SET LOCAL lock_timeout = " + milliseconds);
        } else {
            limit("SELECT set_config('statement_timeout', '" + milliseconds + "', true), set_config('lock_timeout', '" +
                  milliseconds + "', true)");
        }
        _statementLimit = left;
    }

    /// The receipt, right before the COMMIT, sent at `sent`. Its latest moment is the deadline and a little more.
    void addReceipt(Pipeline& pipeline, Deadline sent) {
        const auto leftFrom = [&](Deadline moment) {
            return std::to_string(std::chrono::duration_cast<milliseconds>(_deadline + kCommitLatest - moment).count());
        };
        pipeline.receipt = newReceipt();
        addStatement(
            pipeline,
            pipeline.added.emplace_back(
                Queued{.sql = std::string(kReceipt), .values = {pipeline.receipt, leftFrom(_begunAt), leftFrom(sent)}}),
            Role::Receipt);
    }

    /// Adds `queued`, prepared first unless it was before.
    void addStatement(Pipeline& pipeline, const Queued& queued, Role role) {
        const auto known = _prepared.find(queued.sql);
        if (known != _prepared.end()) {
            pipeline.steps.push_back({.role = role, .queued = &queued, .name = known->second});
            return;
        }
        // The same statement twice in one pipeline is prepared once.
        const auto earlier = std::ranges::find_if(pipeline.steps, [&](const Pipeline::Step& step) {
            return step.role == Role::Prepare && step.queued->sql == queued.sql;
        });
        if (earlier != pipeline.steps.end()) {
            pipeline.steps.push_back({.role = role, .queued = &queued, .name = earlier->name});
            return;
        }
        const std::string name = 's' + std::to_string(++_lastName);
        pipeline.steps.push_back({.role = Role::Prepare, .queued = &queued, .name = name});
        pipeline.steps.push_back({.role = role, .queued = &queued, .name = name});
    }

    /// For a COMMIT whose answer did not come: learns by its receipt, on connections of its own, whether it committed,
    /// and notes it in `reading`. Throws `StorageOutcomeUnknown` when that cannot be learned within the outcome's
    /// patience.
    void settle(const Pipeline& pipeline, Reading& reading) {
        // A transaction that failed before its COMMIT did not commit, nor did one whose COMMIT was refused. What is
        // left is a COMMIT unanswered, or one whose process ended at it, perhaps right after it committed.
        const bool known = reading.committed || pipeline.receipt.empty() ||
                           (reading.failedRole && reading.failedRole != Role::Commit) ||
                           (reading.failedRole == Role::Commit && !reading.failureEndedTheProcess);
        if (known)
            return;
        // The session is left to go on: ended while a standby that the operator asked for has not confirmed its commit,
        // it would let go of a transaction that the standby may not have.
        const CommitOutcome outcome =
            OutcomeLookup(_address, _deadline + kOutcomePatience, _notices).outcomeOf(pipeline.receipt);
        if (outcome == CommitOutcome::Committed) {
            reading.committed = true;
            reading.receipted = true;
        } else if (outcome == CommitOutcome::Unknown) {
            throw StorageOutcomeUnknown("the outcome of a commit could not be learned: " + _link.lost());
        }
    }

    /// With its password, for the lookups on connections of their own.
    std::string _address;
    std::shared_ptr<const Notices> _notices;
    PostgresLink _link;
    Deadline _deadline;
    /// The limit of a statement, in milliseconds, for the rest of the transaction; unknown after a rollback to a
    /// savepoint.
    std::optional<std::int64_t> _statementLimit = kSessionLimit.count();
    std::vector<Queued> _queued;
    /// The name under which each statement is prepared.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> _prepared;
    int _lastName = 0;
    std::string _lastCommitted;
    /// When the BEGIN of the transaction in hand was sent.
    Deadline _begunAt;
    /// Whether the transaction in hand may not write.
    bool _readOnly = false;
    /// The scripts that it has run, which set up the session.
    std::vector<std::string> _setup;
};

} // namespace

std::unique_ptr<Connection::Session> openPostgresSession(const std::string& address, Deadline deadline,
                                                         Notices notices) {
    return std::make_unique<PostgresSession>(address, deadline, std::move(notices));
}

} // namespace briscola::server
