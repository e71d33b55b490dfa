#include "server/storage/Connection.h"

#include "common/Text.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <libpq-fe.h>

#include <cctype>
#include <mutex>
#include <regex>
#include <unordered_map>

namespace briscola::server {

namespace {

/// Each "?" of `sql` as `prefix` and its number: SOCI's placeholders have names, ":p1", and PostgreSQL's are "$1".
std::string withNumberedPlaceholders(std::string_view sql, std::string_view prefix) {
    std::string numbered;
    int count = 0;
    for (const char c : sql)
        numbered += c == '?' ? std::string(prefix) + std::to_string(++count) : std::string(1, c);
    return numbered;
}

/// A prepared statement and the variables to which it is bound for life.
class Statement {
public:
    Statement(soci::session& session, std::string_view sql, std::span<const Parameter> parameters, std::size_t columns)
        : _inputs(parameters.size()), _cells(columns), _indicators(columns), _statement(session) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (std::holds_alternative<std::int64_t>(parameters[i]))
                _statement.exchange(soci::use(_inputs[i].number));
            else
                _statement.exchange(soci::use(_inputs[i].text));
        }
        for (std::size_t i = 0; i < columns; ++i)
            _statement.exchange(soci::into(_cells[i], _indicators[i]));
        _statement.alloc();
        _statement.prepare(withNumberedPlaceholders(sql, ":p"));
        _statement.define_and_bind();
    }

    std::vector<std::string> run(std::span<const Parameter> parameters) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i]))
                _inputs.at(i).number = *number;
            else
                _inputs.at(i).text = std::get<std::string_view>(parameters[i]);
        }
        std::vector<std::string> cells;
        for (bool found = _statement.execute(true); found && !_cells.empty(); found = _statement.fetch()) {
            for (std::size_t i = 0; i < _cells.size(); ++i)
                cells.push_back(_indicators[i] == soci::i_null ? std::string() : std::move(_cells[i]));
        }
        return cells;
    }

private:
    struct Input {
        long long number = 0;
        std::string text;
    };

    std::vector<Input> _inputs;
    std::vector<std::string> _cells;
    std::vector<soci::indicator> _indicators;
    soci::statement _statement;
};

struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

/// Unlike `what()`, this leaves out the bound values.
std::string firstLine(const soci::soci_error& error) {
    return split(error.get_error_message(), '\n').front();
}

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

/// SQLite's memory statistics put one lock around every allocation of every thread.
void configureSqlite() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite_api::sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

[[noreturn]] void throwStorageError(const soci::soci_error& error) {
    throw StorageError(firstLine(error));
}

bool isConflict(std::string_view state) {
    return state == "40001" || state == "40P01" || state == "23505"; // serialization, deadlock, duplicate key
}

} // namespace

/// What a connection does, whatever the engine.
struct Connection::Session {
    virtual ~Session() = default;
    virtual std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters,
                                         std::size_t columns) = 0;
    virtual void queue(std::string_view sql, std::span<const Parameter> parameters) = 0;
    virtual void flush() = 0;
    virtual void abandon() = 0;
    virtual void script(std::string_view sql) = 0;
    virtual bool writable() const = 0;
};

namespace {

/// SQLite, through SOCI.
class SqliteSession final : public Connection::Session {
public:
    explicit SqliteSession(const std::string& address) {
        configureSqlite();
        try {
            // SOCI takes a text with "=" in it for a list of options.
            _sql.open(soci::sqlite3, address.find('=') == std::string::npos ? address : "db=\"" + address + '"');
        } catch (const soci::soci_error& error) {
            throw StorageError(firstLine(error));
        }
    }

    std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters,
                                 std::size_t columns) override {
        auto found = _statements.find(sql);
        try {
            if (found == _statements.end())
                found = _statements.try_emplace(std::string(sql), _sql, sql, parameters, columns).first;
            auto cells = found->second.run(parameters);
            _failed = {};
            return cells;
        } catch (const soci::soci_error& error) {
            if (found != _statements.end())
                _failed = _statements.extract(found);
            const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error);
            if (sqlite != nullptr && (sqlite->result() & 0xff) == SQLITE_READONLY)
                _readOnly = true;
            throwStorageError(error);
        }
    }

    void queue(std::string_view sql, std::span<const Parameter> parameters) override { run(sql, parameters, 0); }
    void flush() override {}
    void abandon() override {}

    void script(std::string_view sql) override {
        try {
            _sql << sql;
        } catch (const soci::soci_error& error) {
            throwStorageError(error);
        }
    }

    bool writable() const override { return !_readOnly; }

private:
    using Statements = std::unordered_map<std::string, Statement, TextHash, std::equal_to<>>;

    soci::session _sql;
    Statements _statements;
    /// SOCI leaks when a statement that failed is run again. So it waits here until another statement has succeeded.
    Statements::node_type _failed;
    bool _readOnly = false;
};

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

Engine engineOf(std::string_view address) {
    // libpq's settings begin with a name and "="; a file whose name does so can be written as "./name".
    static const std::regex settings(R"(^\s*[A-Za-z_]+\s*=)");
    return address.starts_with("postgresql://") || address.starts_with("postgres://") ||
                   std::regex_search(address.begin(), address.end(), settings)
               ? Engine::Postgres
               : Engine::Sqlite;
}

Connection::Connection(Engine engine, const std::string& address) {
    if (engine == Engine::Postgres)
        _session = std::make_unique<PostgresSession>(address);
    else
        _session = std::make_unique<SqliteSession>(address);
}

Connection::~Connection() = default;

std::vector<std::string> Connection::run(std::string_view sql, std::span<const Parameter> parameters,
                                         std::size_t columns) {
    return _session->run(sql, parameters, columns);
}

void Connection::queue(std::string_view sql, std::span<const Parameter> parameters) {
    _session->queue(sql, parameters);
}

void Connection::flush() {
    _session->flush();
}

void Connection::abandon() {
    _session->abandon();
}

void Connection::script(std::string_view sql) {
    _session->script(sql);
}

bool Connection::writable() const {
    return _session->writable();
}

} // namespace briscola::server
