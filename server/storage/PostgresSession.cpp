#include "server/storage/Session.h"

#include "common/Text.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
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
/// outcome unknown.
constexpr milliseconds kGrace(2000);
static_assert(kSlack < kGrace);
/// Rolling back comes after the deadline, and is quick.
constexpr milliseconds kRollBackTime(1000);

/// libpq's defaults but for these, which a connection over TCP has unless its address says otherwise. An idle
/// connection to a machine that has gone is found out within a few seconds, and data that stays unacknowledged for
/// longer than a transaction may take ends the connection.
const std::array<std::pair<std::string_view, std::string>, 5> kNetworkDefaults{{
    {"keepalives", "1"},
    {"keepalives_idle", "5"},
    {"keepalives_interval", "2"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", std::to_string(kStoragePatience.count())},
}};

std::string firstLine(const char* text) {
    std::string line = split(text == nullptr ? "" : text, '\n').front();
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0)
        line.pop_back();
    return line;
}

std::string textOf(const Parameter& parameter) {
    if (const auto* number = std::get_if<std::int64_t>(&parameter))
        return std::to_string(*number);
    return std::string(std::get<std::string_view>(parameter));
}

bool isConflict(std::string_view state) {
    return state == "40001" || state == "40P01" || state == "23505"; // serialization, deadlock, duplicate key
}

/// The milliseconds from now until `until`, rounded up; 0 or less when it has passed.
std::int64_t millisecondsUntil(Deadline until) {
    return std::chrono::ceil<milliseconds>(until - std::chrono::steady_clock::now()).count();
}

/// PostgreSQL, through libpq. The statements queued are sent with the next one that is run, each prepared the first
/// time, and all their results come back in one round trip.
///
/// Nothing waits for the database beyond the deadline and its grace, but a ROLLBACK, which has a moment of its own:
/// libpq is used without blocking, and every wait is a poll of its socket. A stopped or unreachable database never
/// answers, and never applies its own limits.
class PostgresSession final : public Connection::Session {
public:
    PostgresSession(const std::string& address, Deadline deadline) : _deadline(deadline) {
        connect(address);
        script(std::string("SET statement_timeout = ") + std::to_string(kSessionLimit.count()) +
               "; SET lock_timeout = " + std::to_string(kSessionLimit.count()) +
               "; SET idle_in_transaction_session_timeout = " + std::to_string(kSessionLimit.count()));
    }

    void setDeadline(Deadline deadline) override {
        _deadline = deadline;
        // The limit set for the transaction before has ended with it.
        _statementLimit = kSessionLimit.count();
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
        flush();
        if (_lost)
            lose();
        if (millisecondsUntil(_deadline) <= 0)
            throw StorageTimeout();
        if (PQsendQuery(connection(), std::string(sql).c_str()) == 0)
            lose();
        const Deadline until = _deadline + kGrace;
        sendAll(until, false);
        std::string failedState;
        std::string failure;
        for (PGresult* result = nextResult(until, false); result != nullptr; result = nextResult(until, false)) {
            if (!succeeded(PQresultStatus(result)) && failure.empty()) {
                failedState = sqlState(result);
                failure = failureOf(result);
            }
            PQclear(result);
        }
        if (!failure.empty())
            fail(failedState, failure);
    }

    bool usable() const override { return true; }

private:
    static constexpr std::size_t kMostQueued = 32;

    struct Queued {
        std::string sql;
        std::vector<std::string> values;
        /// Of a statement whose cells are wanted.
        std::size_t columns = 0;
    };

    void connect(const std::string& address) {
        // Left to itself, libpq would quote a malformed address in its error, password and all.
        PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
        if (options == nullptr)
            throw StorageError("its address is malformed; write postgresql://USER:PASSWORD@HOST:PORT/DATABASE or "
                               "libpq's settings, such as host=HOST dbname=DATABASE");
        std::vector<const char*> keywords;
        std::vector<const char*> values;
        for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            if (option->val != nullptr && std::string_view(option->keyword) != "client_encoding") {
                keywords.push_back(option->keyword);
                values.push_back(option->val);
            }
        }
        for (const auto& [keyword, value] : kNetworkDefaults) {
            if (std::ranges::none_of(keywords, [&](const char* each) { return each == keyword; })) {
                keywords.push_back(keyword.data());
                values.push_back(value.c_str());
            }
        }
        keywords.insert(keywords.end(), {"client_encoding", nullptr});
        values.insert(values.end(), {"UTF8", nullptr});
        // Made without blocking, so that it ends by the deadline; libpq's own connect_timeout does not count then.
        _connection.reset(PQconnectStartParams(keywords.data(), values.data(), 0));
        PQconninfoFree(options);
        if (!connection())
            throw StorageError("out of memory");
        std::string failure;
        for (auto state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK && failure.empty();) {
            if (state == PGRES_POLLING_FAILED || PQstatus(connection()) == CONNECTION_BAD)
                failure = firstLine(PQerrorMessage(connection())); // libpq never repeats the password itself.
            else if (await(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, _deadline) == 0)
                failure = "the database did not answer in time";
            else
                state = PQconnectPoll(connection());
        }
        if (failure.empty() && PQsetnonblocking(connection(), 1) != 0)
            failure = firstLine(PQerrorMessage(connection()));
        if (!failure.empty())
            throw StorageError(failure);
    }

    void add(std::string_view sql, std::span<const Parameter> parameters) {
        Queued& queued = _queued.emplace_back(Queued{.sql = std::string(sql)});
        for (const Parameter& parameter : parameters)
            queued.values.push_back(textOf(parameter));
    }

    /// Sends what is queued and reads every reply. Answers the cells of the last statement.
    std::vector<std::string> send() {
        std::vector<Queued> batch = std::exchange(_queued, {});
        if (_lost)
            lose();
        const bool rollingBack = batch.size() == 1 && batch.front().sql == "ROLLBACK";
        const bool committing = std::ranges::any_of(batch, [](const Queued& each) { return each.sql == "COMMIT"; });
        // After the deadline only ROLLBACK goes out, and it has a little time of its own. So no COMMIT is sent when
        // its outcome could no longer be told.
        const std::int64_t left = millisecondsUntil(_deadline);
        if (left <= 0 && !rollingBack)
            throw StorageTimeout();
        const Deadline until =
            rollingBack ? std::chrono::steady_clock::now() + kRollBackTime + kGrace : _deadline + kGrace;
        // The database's own limit ends any one statement by the deadline, so that a database which works refuses
        // before this side gives up on it. It is said only when the limit in force would be far off. The wait for a
        // lock has a limit of its own, which must not end a transaction given more time sooner, as when one process
        // waits for another to bring the schema up to date. Right after a BEGIN both are said by SETs, since a SELECT
        // there would take the transaction's snapshot before its lock is granted; elsewhere, as before a lookup, which
        // has no transaction block for a SET to last in, by one SELECT.
        std::vector<Queued> limit;
        if (!rollingBack && (left > _statementLimit || left < _statementLimit - kSlack.count())) {
            const std::string milliseconds = std::to_string(left);
            if (batch.front().sql.starts_with("BEGIN")) {
                limit.push_back({.sql = "SET LOCAL statement_timeout = " + milliseconds});
                limit.push_back({.sql = "SET LOCAL lock_timeout = " + milliseconds});
            } else {
                limit.push_back({.sql = "SELECT set_config('statement_timeout', '" + milliseconds +
                                        "', true), set_config('lock_timeout', '" + milliseconds + "', true)"});
            }
            _statementLimit = left;
        }

        struct Sent {
            const Queued& queued;
            std::string name;
            /// Whether this prepares the statement rather than runs it.
            bool preparing = false;
            /// Whether it is run unprepared, as the change of limit is.
            bool unprepared = false;
        };
        std::vector<Sent> sent;
        std::unordered_map<std::string_view, std::string> preparing;
        if (PQenterPipelineMode(connection()) == 0)
            lose();
        bool sending = true;
        const auto sendLimit = [&] {
            for (const Queued& each : limit) {
                sending = sending && PQsendQueryParams(connection(), each.sql.c_str(), 0, nullptr, nullptr, nullptr,
                                                       nullptr, 0) == 1;
                sent.push_back({.queued = each, .name = {}, .preparing = false, .unprepared = true});
            }
        };
        // Nothing may come before a BEGIN that sets the isolation level, and the limit must come before the lock
        // that an opening takes.
        if (!limit.empty() && !batch.front().sql.starts_with("BEGIN"))
            sendLimit();
        for (const Queued& queued : batch) {
            std::string name;
            if (const auto found = _prepared.find(queued.sql); found != _prepared.end()) {
                name = found->second;
            } else if (const auto now = preparing.find(queued.sql); now != preparing.end()) {
                name = now->second;
            } else {
                name = 's' + std::to_string(++_lastName);
                preparing.emplace(queued.sql, name);
                sending = sending &&
                          PQsendPrepare(connection(), name.c_str(), withNumberedPlaceholders(queued.sql, "$").c_str(),
                                        static_cast<int>(queued.values.size()), nullptr) == 1;
                sent.push_back({queued, name, true});
            }
            std::vector<const char*> values;
            for (const std::string& value : queued.values)
                values.push_back(value.c_str());
            sending = sending && PQsendQueryPrepared(connection(), name.c_str(), static_cast<int>(values.size()),
                                                     values.data(), nullptr, nullptr, 0) == 1;
            sent.push_back({queued, name});
            if (!limit.empty() && &queued == &batch.front() && queued.sql.starts_with("BEGIN"))
                sendLimit();
        }
        sending = sending && PQpipelineSync(connection()) == 1;
        if (!sending)
            lose();
        sendAll(until, committing);

        std::vector<std::string> cells;
        std::string failedState;
        std::string failure;
        for (const Sent& each : sent) {
            PGresult* result = nextResult(until, committing);
            if (result == nullptr)
                lose(committing);
            const auto status = PQresultStatus(result);
            const bool ok = succeeded(status);
            if (ok && each.preparing) {
                _prepared.emplace(each.queued.sql, each.name);
            } else if (ok && !each.unprepared && &each.queued == &batch.back() && each.queued.columns > 0) {
                cellsOf(result, each.queued.columns, cells);
            } else if (!ok && failure.empty() && status != PGRES_PIPELINE_ABORTED) {
                failedState = sqlState(result);
                failure = failureOf(result);
            }
            PQclear(result);
            // Each statement's results end with a null.
            while ((result = nextResult(until, committing)) != nullptr)
                PQclear(result);
        }
        PGresult* sync = nextResult(until, committing);
        const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (!synced || PQexitPipelineMode(connection()) == 0)
            lose(committing);
        if (!failure.empty())
            fail(failedState, failure);
        return cells;
    }

    /// Waits until the socket is ready for `events`, or `until`. Answers the events that came; none when time ran
    /// out.
    short await(short events, Deadline until) {
        for (;;) {
            const std::int64_t left = millisecondsUntil(until);
            if (left <= 0)
                return 0;
            pollfd socket{.fd = PQsocket(connection()), .events = events, .revents = 0};
            const int ready = poll(&socket, 1, static_cast<int>(std::min<std::int64_t>(left, INT32_MAX)));
            if (ready > 0)
                return socket.revents;
            if (ready < 0 && errno != EINTR)
                return POLLERR;
        }
    }

    /// Hands libpq's output to the socket, taking in what comes meanwhile so that neither side waits for the other.
    void sendAll(Deadline until, bool committing) {
        for (int flushed = PQflush(connection()); flushed != 0; flushed = PQflush(connection())) {
            const short ready = flushed < 0 ? POLLERR : await(POLLIN | POLLOUT, until);
            if (ready == 0)
                giveUp(committing);
            if ((ready & POLLIN) != 0 && PQconsumeInput(connection()) == 0)
                lose(committing);
            if ((ready & (POLLERR | POLLNVAL)) != 0)
                lose(committing);
        }
    }

    /// PQgetResult, waiting no longer than `until`.
    PGresult* nextResult(Deadline until, bool committing) {
        while (PQisBusy(connection()) != 0) {
            const short ready = await(POLLIN, until);
            if (ready == 0)
                giveUp(committing);
            if (PQconsumeInput(connection()) == 0)
                lose(committing);
        }
        return PQgetResult(connection());
    }

    static bool succeeded(ExecStatusType status) {
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
    }

    static void cellsOf(const PGresult* result, std::size_t columns, std::vector<std::string>& cells) {
        const int rows = PQntuples(result);
        const int width = std::min(PQnfields(result), static_cast<int>(columns));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < width; ++column)
                cells.emplace_back(PQgetvalue(result, row, column), PQgetlength(result, row, column));
            cells.resize(cells.size() + columns - static_cast<std::size_t>(width));
        }
    }

    static std::string sqlState(const PGresult* result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        return state == nullptr ? "" : state;
    }

    /// The first line of the database's words, without the detail that may quote a row.
    std::string failureOf(const PGresult* result) const {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        return firstLine(primary != nullptr ? primary : PQerrorMessage(connection()));
    }

    /// For a database that has not answered in time. What it was sent may yet be done, but nothing more is sent on
    /// this connection, which goes with the transaction, and the database undoes what it had not committed.
    [[noreturn]] void giveUp(bool committing) {
        _lost = true;
        _lostBecause = "the database did not answer in time";
        lose(committing);
    }

    /// For a connection that can no longer be trusted to be in step with the database: nothing more is sent on it.
    /// With a COMMIT among what went unanswered, the database may or may not have kept the transaction.
    [[noreturn]] void lose(bool committing = false) {
        if (!_lost)
            _lostBecause = firstLine(PQerrorMessage(connection()));
        _lost = true;
        const std::string reason = _lostBecause.empty() ? "the database did not answer" : _lostBecause;
        if (committing)
            throw StorageError("the outcome of a commit is unknown: " + reason);
        fail("", reason);
    }

    [[noreturn]] static void fail(const std::string& state, const std::string& reason) {
        const std::string message = reason.empty() ? "the database did not answer" : reason;
        if (isConflict(state))
            throw StorageConflict(message);
        throw StorageError(message);
    }

    PGconn* connection() const { return _connection.get(); }

    std::unique_ptr<PGconn, decltype(&PQfinish)> _connection{nullptr, &PQfinish};
    Deadline _deadline;
    /// The limit of a statement, in milliseconds, for the rest of the transaction.
    std::int64_t _statementLimit = kSessionLimit.count();
    bool _lost = false;
    std::string _lostBecause;
    std::vector<Queued> _queued;
    /// The name under which each statement is prepared.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> _prepared;
    int _lastName = 0;
};

} // namespace

std::unique_ptr<Connection::Session> openPostgresSession(const std::string& address, Deadline deadline) {
    return std::make_unique<PostgresSession>(address, deadline);
}

} // namespace briscola::server
