#include "server/storage/PostgresLink.h"
#include "server/storage/PostgresOutcome.h"
#include "server/storage/Session.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

namespace briscola::server {

namespace {

using std::chrono::milliseconds;

/// The limits that the database keeps for each of the server's sessions. A statement's limit and a lock's are lowered,
/// or raised, for a transaction that has less, or more, time than this.
constexpr milliseconds kSessionLimit = kStoragePatience;
/// A statement's limit is changed only when it would otherwise outlast the deadline by more than this, so that most
/// transactions need no word about it.
constexpr milliseconds kSlack(1000);
/// How long after the deadline an answer is still awaited. A database that works ends any statement by the deadline,
/// give or take the slack, and its refusal must be heard: a connection given up with COMMIT unanswered leaves the
/// outcome to be looked up.
constexpr milliseconds kGrace(2000);
static_assert(kSlack < kGrace);
/// Rolling back comes after the deadline, and is quick.
constexpr milliseconds kRollBackTime(1000);
/// How long the outcome of a COMMIT that went unanswered may be looked up for. With the patience and the grace it is
/// still within the time that the app waits for a reply.
constexpr milliseconds kLookupTime(3000);
/// A COMMIT that the database reaches later than this after the deadline is refused, for by then its answer is no
/// longer awaited: a stopped database that runs again, or one that was unreachable, cannot keep a transaction that was
/// answered as refused. Wall-clock time, so the database's clock must agree with this one's to within the slack.
constexpr milliseconds kCommitLatest = kSlack;

/// Whether the statements of a session must wait for its commits to reach the disk, and to a standby as the operator
/// asked. A default of the role, the database or the cluster may say otherwise; the strongest setting is kept.
constexpr std::string_view kDurableCommits =
    "SELECT set_config('synchronous_commit', 'on', false) WHERE current_setting('synchronous_commit') <> "
    "'remote_apply'";

/// Asked just before a COMMIT: the transaction's id, none for one that has written nothing, whose COMMIT therefore
/// changes nothing; and a division by zero once the wall-clock time, in milliseconds since the epoch, has passed.
constexpr std::string_view kCommitChecks = "SELECT pg_current_xact_id_if_assigned()::text,"
                                           " 1 / (clock_timestamp() <= to_timestamp(?::float8 / 1000))::int";
constexpr std::string_view kDivisionByZero = "22012";

/// `time` in milliseconds since 1970, as the database's `to_timestamp` takes it once divided by 1000.
std::int64_t epochMilliseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<milliseconds>(time.time_since_epoch()).count();
}

std::string textOf(const Parameter& parameter) {
    if (const auto* number = std::get_if<std::int64_t>(&parameter))
        return std::to_string(*number);
    return std::string(std::get<std::string_view>(parameter));
}

bool isConflict(std::string_view state) {
    return state == "40001" || state == "40P01" || state == "23505"; // serialization, deadlock, duplicate key
}

bool succeeded(ExecStatusType status) {
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

std::string sqlState(const PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state == nullptr ? "" : state;
}

/// Whether the database's process ends with this error, as when it is told to, so that it does nothing more.
bool endsTheProcess(const PGresult* result) {
    const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity != nullptr && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC");
}

void cellsOf(const PGresult* result, std::size_t columns, std::vector<std::string>& cells) {
    const int rows = PQntuples(result);
    const int width = std::min(PQnfields(result), static_cast<int>(columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column)
            cells.emplace_back(PQgetvalue(result, row, column), PQgetlength(result, row, column));
        cells.resize(cells.size() + columns - static_cast<std::size_t>(width));
    }
}

[[noreturn]] void fail(const std::string& state, const std::string& reason) {
    const std::string message = reason.empty() ? "the database did not answer" : reason;
    if (isConflict(state))
        throw StorageConflict(message);
    throw StorageError(message);
}

/// PostgreSQL, through libpq. The statements queued are sent with the next one that is run, each prepared the first
/// time, and all their results come back in one round trip.
///
/// Nothing waits for the database beyond the deadline and its grace, but a ROLLBACK, which has a moment of its own, and
/// the lookup of a COMMIT that went unanswered: its transaction's id travels before it, in the same round trip, so
/// that its outcome can be learned on another connection.
class PostgresSession final : public Connection::Session {
public:
    PostgresSession(const std::string& address, Deadline deadline)
        : _address(address), _link(address, deadline), _deadline(deadline) {
        script(std::string("SET statement_timeout = ") + std::to_string(kSessionLimit.count()) +
               "; SET lock_timeout = " + std::to_string(kSessionLimit.count()) +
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
            const Deadline until = _deadline + kGrace;
            _link.sendAll(until);
            std::string failedState;
            std::string failure;
            for (PGresult* result = _link.nextResult(until); result != nullptr; result = _link.nextResult(until)) {
                if (!succeeded(PQresultStatus(result)) && failure.empty()) {
                    failedState = sqlState(result);
                    failure = failureOf(result);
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

    struct Queued {
        std::string sql;
        std::vector<std::string> values;
        /// Of a statement whose cells are wanted.
        std::size_t columns = 0;
    };

    /// What a message of a pipeline is for.
    enum class Role {
        Statement,
        /// One of those that keep the database's limits in step with the deadline.
        Limit,
        Prepare,
        /// Of `kCommitChecks`.
        CommitChecks,
        /// Has the database send what it has so far.
        Flush,
        Commit,
        Sync,
    };

    struct Step {
        Role role;
        const Queued* queued = nullptr;
        /// The name under which it is prepared; none for a limit, which is run unprepared, and for a sync.
        std::string name;
    };

    /// The messages of one round trip, and the statements that they carry.
    struct Pipeline {
        std::vector<Queued> batch;
        /// Statements of its own, such as the limits; a deque, for the steps point to them.
        std::deque<Queued> added;
        std::vector<Step> steps;
        bool committing = false;
    };

    /// What has come back of a pipeline so far.
    struct Reading {
        /// The step that the next result belongs to, and whether that step has had its result already.
        std::size_t step = 0;
        bool answered = false;
        std::vector<std::string> cells;
        std::string failedState;
        std::string failure;
        std::optional<Role> failedRole;
        bool failureEndedTheProcess = false;
        /// The transaction's id, once it has come: empty when the transaction has written nothing.
        std::optional<std::string> transactionId;
        bool committed = false;
    };

    void renew() {
        _link = PostgresLink(_address, _deadline);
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
            rollingBack ? std::chrono::steady_clock::now() + kRollBackTime + kGrace : _deadline + kGrace;

        Pipeline pipeline = plan(std::move(batch), rollingBack ? std::nullopt : std::optional(left));
        Reading reading;
        if (pipeline.committing) {
            _lastCommitted.clear();
            _committingSince = epochMilliseconds(std::chrono::system_clock::now());
        }
        try {
            transmit(pipeline, until);
            collect(pipeline, reading, until);
            if (PQexitPipelineMode(_link.get()) == 0)
                _link.lose();
        } catch (const LinkLost& lost) {
            if (!pipeline.committing)
                fail("", lost.reason);
            settle(pipeline, reading);
        }
        if (reading.failedRole == Role::CommitChecks && reading.failedState == kDivisionByZero)
            throw StorageTimeout();
        if (reading.failedRole && !reading.committed)
            fail(reading.failedState, reading.failure);
        if (pipeline.committing && !reading.committed)
            fail("", _link.lost());
        if (pipeline.committing)
            _lastCommitted = named(reading);
        return std::move(reading.cells);
    }

    /// Lays out the messages that carry `batch`, which is to be done `left` milliseconds from now, if it has a
    /// deadline.
    Pipeline plan(std::vector<Queued> batch, std::optional<std::int64_t> left) {
        Pipeline pipeline{.batch = std::move(batch)};
        pipeline.committing = pipeline.batch.back().sql == "COMMIT";
        // The database's own limit ends any one statement by the deadline, so that a database which works refuses
        // before this side gives up on it. It is said only when the limit in force would be far off. The wait for a
        // lock has a limit of its own, which must not end a transaction given more time sooner, as when one process
        // waits for another to bring the schema up to date.
        const bool limiting =
            left && (!_statementLimit || *left > *_statementLimit || *left < *_statementLimit - kSlack.count());
        const bool opening = pipeline.batch.front().sql.starts_with("BEGIN");
        // Nothing may come before a BEGIN that sets the isolation level, and the limit must come before the lock that
        // an opening takes.
        if (limiting && !opening)
            addLimit(pipeline, *left, false);
        for (const Queued& queued : pipeline.batch) {
            if (&queued == &pipeline.batch.back() && pipeline.committing)
                addCommitChecks(pipeline);
            addStatement(pipeline, queued,
                         &queued == &pipeline.batch.back() && pipeline.committing ? Role::Commit : Role::Statement);
            if (limiting && opening && &queued == &pipeline.batch.front())
                addLimit(pipeline, *left, true);
            // A limit set since the savepoint is undone with it, and what is in force then is not known here.
            if (queued.sql.starts_with("ROLLBACK TO")) {
                _statementLimit.reset();
                if (left && &queued != &pipeline.batch.back())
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
            pipeline.steps.push_back({.role = Role::Limit, .queued = &pipeline.added.emplace_back(Queued{.sql = sql})});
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

    /// Before the COMMIT: the transaction's id, which comes back before the database even reads the COMMIT, and a
    /// check that the COMMIT is not run too late.
    void addCommitChecks(Pipeline& pipeline) {
        const auto latest =
            std::chrono::system_clock::now() + (_deadline + kCommitLatest - std::chrono::steady_clock::now());
        addStatement(pipeline,
                     pipeline.added.emplace_back(Queued{.sql = std::string(kCommitChecks),
                                                        .values = {std::to_string(epochMilliseconds(latest))},
                                                        .columns = 2}),
                     Role::CommitChecks);
        pipeline.steps.push_back({.role = Role::Flush});
    }

    /// Adds `queued`, prepared first unless it was before.
    void addStatement(Pipeline& pipeline, const Queued& queued, Role role) {
        const auto known = _prepared.find(queued.sql);
        if (known != _prepared.end()) {
            pipeline.steps.push_back({.role = role, .queued = &queued, .name = known->second});
            return;
        }
        // The same statement twice in one pipeline is prepared once.
        const auto earlier = std::ranges::find_if(pipeline.steps, [&](const Step& step) {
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

    /// Sends every message of `pipeline`.
    void transmit(const Pipeline& pipeline, Deadline until) {
        PGconn* connection = _link.get();
        if (PQenterPipelineMode(connection) == 0)
            _link.lose();
        bool sending = true;
        for (const Step& step : pipeline.steps) {
            if (!sending)
                break;
            if (step.role == Role::Sync) {
                sending = PQpipelineSync(connection) == 1;
            } else if (step.role == Role::Flush) {
                sending = PQsendFlushRequest(connection) == 1;
            } else if (step.role == Role::Limit) {
                sending = PQsendQueryParams(connection, step.queued->sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                            0) == 1;
            } else if (step.role == Role::Prepare) {
                sending = PQsendPrepare(connection, step.name.c_str(),
                                        withNumberedPlaceholders(step.queued->sql, "$").c_str(),
                                        static_cast<int>(step.queued->values.size()), nullptr) == 1;
            } else {
                std::vector<const char*> values;
                for (const std::string& value : step.queued->values)
                    values.push_back(value.c_str());
                sending = PQsendQueryPrepared(connection, step.name.c_str(), static_cast<int>(values.size()),
                                              values.data(), nullptr, nullptr, 0) == 1;
            }
        }
        if (!sending)
            _link.lose();
        _link.sendAll(until);
    }

    /// Reads the results of `pipeline` from where `reading` is, until the last, or `until`.
    void collect(const Pipeline& pipeline, Reading& reading, Deadline until) {
        for (; reading.step < pipeline.steps.size(); ++reading.step, reading.answered = false) {
            const Step& step = pipeline.steps[reading.step];
            if (step.role == Role::Flush)
                continue;
            if (step.role == Role::Sync) {
                PGresult* sync = _link.nextResult(until);
                const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
                PQclear(sync);
                if (!synced)
                    _link.lose();
                continue;
            }
            // Each statement's results end with a null.
            for (PGresult* result = _link.nextResult(until); result != nullptr; result = _link.nextResult(until)) {
                if (!reading.answered)
                    sortOut(pipeline, step, result, reading);
                reading.answered = true;
                PQclear(result);
            }
            if (!reading.answered)
                _link.lose();
        }
    }

    /// Takes in the result of `step`.
    void sortOut(const Pipeline& pipeline, const Step& step, const PGresult* result, Reading& reading) {
        const auto status = PQresultStatus(result);
        if (succeeded(status)) {
            if (step.role == Role::Prepare)
                _prepared.emplace(step.queued->sql, step.name);
            else if (step.role == Role::CommitChecks)
                reading.transactionId = PQgetisnull(result, 0, 0) != 0 ? "" : PQgetvalue(result, 0, 0);
            else if (step.role == Role::Commit)
                reading.committed = std::string_view(PQcmdStatus(const_cast<PGresult*>(result))) == "COMMIT";
            else if (step.role == Role::Statement && step.queued == &pipeline.batch.back() && step.queued->columns > 0)
                cellsOf(result, step.queued->columns, reading.cells);
        } else if (status != PGRES_PIPELINE_ABORTED && !reading.failedRole) {
            reading.failedState = sqlState(result);
            reading.failure = failureOf(result);
            reading.failedRole = step.role;
            reading.failureEndedTheProcess = endsTheProcess(result);
        }
    }

    /// For a COMMIT whose answer did not come: learns whether it committed, on another connection where that must be
    /// asked, and notes it in `reading`. Throws `StorageOutcomeUnknown` when that cannot be learned in time.
    void settle(const Pipeline& pipeline, Reading& reading) {
        // A transaction that failed before its COMMIT, or whose process ended before it, did not commit, nor did one
        // whose COMMIT was refused; and one that wrote nothing changed nothing. What is left is a COMMIT unanswered,
        // or one whose process ended at it, perhaps right after it committed.
        const auto known = [&] {
            return reading.committed || (reading.failedRole && reading.failedRole != Role::Commit) ||
                   (reading.failedRole == Role::Commit && !reading.failureEndedTheProcess) ||
                   reading.transactionId == "";
        };
        if (known())
            return;
        const Deadline latest = _deadline + kCommitLatest;
        OutcomeLookup lookup(_address, std::max(std::chrono::steady_clock::now() + kLookupTime, latest));
        // Once its process is gone, nothing that was sent can commit any more, and all that it said has come.
        const bool gone = lookup.end(_link.backend());
        if (!reading.transactionId && gone && !_link.broken()) {
            try {
                collect(pipeline, reading, lookup.deadline());
            } catch (const LinkLost&) {
            }
        }
        // Without an id it never got as far as the COMMIT, for it sends the id before it reads that.
        if (known() || (!reading.transactionId && gone))
            return;
        const auto outcome = reading.transactionId ? lookup.outcomeOf(named(reading)) : CommitOutcome::Unknown;
        if (outcome == CommitOutcome::Committed) {
            reading.committed = true;
        } else if (outcome == CommitOutcome::Unknown) {
            // By then the database refuses the COMMIT, should it still come to it.
            std::this_thread::sleep_until(latest);
            throw StorageOutcomeUnknown("the outcome of a commit could not be learned: " + _link.lost());
        }
    }

    /// The transaction that is being committed, as `lastCommitted` names it: none when it wrote nothing.
    std::string named(const Reading& reading) const {
        const std::string& id = reading.transactionId.value_or("");
        return id.empty() ? id : id + '@' + std::to_string(_committingSince);
    }

    /// The first line of the database's words, without the detail that may quote a row.
    std::string failureOf(const PGresult* result) const {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        return firstLine(primary != nullptr ? primary : PQerrorMessage(_link.get()));
    }

    /// With its password, for the lookups on connections of their own.
    std::string _address;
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
    /// When the last COMMIT was sent, in milliseconds since 1970: its transaction had begun by then.
    std::int64_t _committingSince = 0;
    /// The scripts that it has run, which set up the session.
    std::vector<std::string> _setup;
};

} // namespace

std::unique_ptr<Connection::Session> openPostgresSession(const std::string& address, Deadline deadline) {
    return std::make_unique<PostgresSession>(address, deadline);
}

} // namespace briscola::server
