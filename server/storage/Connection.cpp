#include "server/storage/Connection.h"

#include "common/Text.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <cctype>
#include <mutex>
#include <regex>
#include <unordered_map>

namespace briscola::server {

namespace {

/// SOCI's placeholders have names.
std::string withNamedPlaceholders(std::string_view sql) {
    std::string named;
    int count = 0;
    for (const char c : sql)
        named += c == '?' ? ":p" + std::to_string(++count) : std::string(1, c);
    return named;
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
        _statement.prepare(withNamedPlaceholders(sql));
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

/// SOCI's words and, on the next line, the engine's reason, such as a server that does not answer or a password
/// that is refused; libpq never repeats the password itself.
std::string connectionFailure(const soci::soci_error& error) {
    const auto lines = split(replaceAll(error.get_error_message(), ":\n", ": "), '\n');
    return lines.size() > 1 && !lines[1].empty() ? lines[0] + ' ' + lines[1] : lines.front();
}

char hexDigit(int value) {
    return "0123456789ABCDEF"[value & 0xF];
}

/// A URL's query that carries every setting of `address`, whatever its form. SOCI splits what it is given at blanks
/// and at each setting's first "=", so only a text with neither blanks nor a bare name passes through it unchanged.
/// Left to itself, libpq would also quote a malformed address in its error, password and all.
std::string settingsOf(const std::string& address) {
    PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
    if (options == nullptr)
        throw StorageError("its address is malformed; write postgresql://USER:PASSWORD@HOST:PORT/DATABASE or "
                           "libpq's settings, such as host=HOST dbname=DATABASE");
    // Which also gives every text an "=". The statements that open a session make sure of it.
    std::string settings = "postgresql://?client_encoding=UTF8";
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (option->val == nullptr)
            continue;
        settings += '&' + std::string(option->keyword) + '=';
        for (const unsigned char c : std::string_view(option->val)) {
            if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~')
                settings += static_cast<char>(c);
            else
                settings += {'%', hexDigit(c >> 4), hexDigit(c)};
        }
    }
    PQconninfoFree(options);
    return settings;
}

/// SQLite's memory statistics put one lock around every allocation of every thread.
void configureSqlite() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite_api::sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

bool isConflict(const soci::soci_error& error) {
    const auto* postgres = dynamic_cast<const soci::postgresql_soci_error*>(&error);
    const std::string state = postgres ? postgres->sqlstate() : "";
    return state == "40001" || state == "40P01" || state == "23505"; // serialization, deadlock, duplicate key
}

[[noreturn]] void throwStorageError(const soci::soci_error& error) {
    if (isConflict(error))
        throw StorageConflict(firstLine(error));
    throw StorageError(firstLine(error));
}

} // namespace

struct Connection::Session {
    using Statements = std::unordered_map<std::string, Statement, TextHash, std::equal_to<>>;

    soci::session sql;
    Statements statements;
    /// SOCI leaks when a statement that failed is run again, and PostgreSQL cannot drop one before the rollback.
    /// So it waits here until another statement has succeeded.
    Statements::node_type failed;
    bool readOnly = false;
};

Engine engineOf(std::string_view address) {
    // libpq's settings begin with a name and "="; a file whose name does so can be written as "./name".
    static const std::regex settings(R"(^\s*[A-Za-z_]+\s*=)");
    return address.starts_with("postgresql://") || address.starts_with("postgres://") ||
                   std::regex_search(address.begin(), address.end(), settings)
               ? Engine::Postgres
               : Engine::Sqlite;
}

Connection::Connection(Engine engine, const std::string& address) : _session(std::make_unique<Session>()) {
    const std::string settings = engine == Engine::Postgres ? settingsOf(address) : std::string();
    if (engine == Engine::Sqlite)
        configureSqlite();
    try {
        if (engine == Engine::Postgres)
            _session->sql.open(soci::postgresql, settings);
        else // SOCI takes a text with "=" in it for a list of options.
            _session->sql.open(soci::sqlite3,
                               address.find('=') == std::string::npos ? address : "db=\"" + address + '"');
    } catch (const soci::soci_error& error) {
        throw StorageError(connectionFailure(error));
    }
}

Connection::~Connection() = default;

std::vector<std::string> Connection::run(std::string_view sql, std::span<const Parameter> parameters,
                                         std::size_t columns) {
    auto& statements = _session->statements;
    auto found = statements.find(sql);
    try {
        if (found == statements.end())
            found = statements.try_emplace(std::string(sql), _session->sql, sql, parameters, columns).first;
        auto cells = found->second.run(parameters);
        _session->failed = {};
        return cells;
    } catch (const soci::soci_error& error) {
        if (found != statements.end())
            _session->failed = statements.extract(found);
        const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error);
        if (sqlite != nullptr && (sqlite->result() & 0xff) == SQLITE_READONLY)
            _session->readOnly = true;
        throwStorageError(error);
    }
}

void Connection::script(std::string_view sql) {
    try {
        _session->sql << sql;
    } catch (const soci::soci_error& error) {
        throwStorageError(error);
    }
}

bool Connection::writable() const {
    return !_session->readOnly;
}

} // namespace briscola::server
