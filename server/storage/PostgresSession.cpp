#include "server/storage/Session.h"

#include "common/Text.h"

#include <libpq-fe.h>

#include <cctype>
#include <unordered_map>
#include <utility>

namespace briscola::server {

namespace {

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

/// PostgreSQL, through libpq. The statements queued are sent with the next one that is run, each prepared the first
/// time, and all their results come back in one round trip.
class PostgresSession final : public Connection::Session {
public:
    explicit PostgresSession(const std::string& address) {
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
        keywords.insert(keywords.end(), {"client_encoding", nullptr});
        values.insert(values.end(), {"UTF8", nullptr});
        _connection = PQconnectdbParams(keywords.data(), values.data(), 0);
        PQconninfoFree(options);
        if (_connection == nullptr)
            throw StorageError("out of memory");
        if (PQstatus(_connection) != CONNECTION_OK) {
            // libpq never repeats the password itself.
            const std::string reason = firstLine(PQerrorMessage(_connection));
            PQfinish(_connection);
            throw StorageError(reason);
        }
    }

    ~PostgresSession() override { PQfinish(_connection); }
    PostgresSession(const PostgresSession&) = delete;
    PostgresSession& operator=(const PostgresSession&) = delete;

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
        PGresult* result = PQexec(_connection, std::string(sql).c_str());
        const bool ok = succeeded(PQresultStatus(result));
        const std::string state = sqlState(result);
        const std::string reason = ok ? "" : failureOf(result);
        PQclear(result);
        if (!ok)
            fail(state, reason);
    }

    bool writable() const override { return true; }

private:
    static constexpr std::size_t kMostQueued = 32;

    struct Queued {
        std::string sql;
        std::vector<std::string> values;
        /// Of a statement whose cells are wanted.
        std::size_t columns = 0;
    };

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
        struct Sent {
            const Queued& queued;
            std::string name;
            /// Whether this prepares the statement rather than runs it.
            bool preparing = false;
        };
        std::vector<Sent> sent;
        std::unordered_map<std::string_view, std::string> preparing;
        if (PQenterPipelineMode(_connection) == 0)
            lose();
        bool sending = true;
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
                          PQsendPrepare(_connection, name.c_str(), withNumberedPlaceholders(queued.sql, "$").c_str(),
                                        static_cast<int>(queued.values.size()), nullptr) == 1;
                sent.push_back({queued, name, true});
            }
            std::vector<const char*> values;
            for (const std::string& value : queued.values)
                values.push_back(value.c_str());
            sending = sending && PQsendQueryPrepared(_connection, name.c_str(), static_cast<int>(values.size()),
                                                     values.data(), nullptr, nullptr, 0) == 1;
            sent.push_back({queued, name});
        }
        sending = sending && PQpipelineSync(_connection) == 1;
        if (!sending)
            lose();

        std::vector<std::string> cells;
        std::string failedState;
        std::string failure;
        for (const Sent& each : sent) {
            PGresult* result = PQgetResult(_connection);
            if (result == nullptr)
                lose();
            const auto status = PQresultStatus(result);
            const bool ok = succeeded(status);
            if (ok && each.preparing) {
                _prepared.emplace(each.queued.sql, each.name);
            } else if (ok && &each.queued == &batch.back() && each.queued.columns > 0) {
                cellsOf(result, each.queued.columns, cells);
            } else if (!ok && failure.empty() && status != PGRES_PIPELINE_ABORTED) {
                failedState = sqlState(result);
                failure = failureOf(result);
            }
            PQclear(result);
            // Each statement's results end with a null.
            while ((result = PQgetResult(_connection)) != nullptr)
                PQclear(result);
        }
        PGresult* sync = PQgetResult(_connection);
        const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (!synced || PQexitPipelineMode(_connection) == 0)
            lose();
        if (!failure.empty())
            fail(failedState, failure);
        return cells;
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
        return firstLine(primary != nullptr ? primary : PQerrorMessage(_connection));
    }

    /// For a connection that can no longer be trusted to be in step with the database: nothing more is sent on it.
    [[noreturn]] void lose() {
        if (!_lost)
            _lostBecause = firstLine(PQerrorMessage(_connection));
        _lost = true;
        fail("", _lostBecause);
    }

    [[noreturn]] void fail(const std::string& state, const std::string& reason) const {
        const std::string message = reason.empty() ? "the database did not answer" : reason;
        if (isConflict(state))
            throw StorageConflict(message);
        throw StorageError(message);
    }

    PGconn* _connection = nullptr;
    bool _lost = false;
    std::string _lostBecause;
    std::vector<Queued> _queued;
    /// The name under which each statement is prepared.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> _prepared;
    int _lastName = 0;
};

} // namespace

std::unique_ptr<Connection::Session> openPostgresSession(const std::string& address) {
    return std::make_unique<PostgresSession>(address);
}

} // namespace briscola::server
