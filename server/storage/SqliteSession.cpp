#include "server/storage/Session.h"

#include "common/Text.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <mutex>
#include <thread>
#include <unordered_map>

namespace briscola::server {

namespace {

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

/// Unlike `what()`, this leaves out the bound values.
std::string firstLine(const soci::soci_error& error) {
    return split(error.get_error_message(), '\n').front();
}

/// SQLite's memory statistics put one lock around every allocation of every thread. An address may be a "file:" URI.
void configureSqlite() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite_api::sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite_api::sqlite3_config(SQLITE_CONFIG_URI, 1);
    });
}

[[noreturn]] void throwStorageError(const soci::soci_error& error) {
    throw StorageError(firstLine(error));
}

/// SQLite, through SOCI.
class SqliteSession final : public Connection::Session {
public:
    SqliteSession(const std::string& address, Deadline deadline) : _deadline(deadline) {
        configureSqlite();
        try {
            // SOCI takes a text with "=" in it for a list of options.
            _sql.open(soci::sqlite3, address.find('=') == std::string::npos ? address : "db=\"" + address + '"');
        } catch (const soci::soci_error& error) {
            throw StorageError(firstLine(error));
        }
        _db = handle();
        sqlite_api::sqlite3_busy_handler(_db, &SqliteSession::waitForLock, this);
    }

    void setDeadline(Deadline deadline) override { _deadline = deadline; }

    std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters,
                                 std::size_t columns) override {
        if (sql != "ROLLBACK" && std::chrono::steady_clock::now() >= _deadline)
            throw StorageTimeout();
        // What is read then could be stale, and what is committed would be lost. A checkpoint that empties the log
        // copies what was committed into the file that this connection has open, wherever it is now: that is how a
        // file that has moved gets its log.
        if ((sql == "COMMIT" || sqlite_api::sqlite3_get_autocommit(_db) != 0) && sql != kFinishLog && hasMoved()) {
            _moved = true;
            throw StorageError(std::string(kFileGone));
        }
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

    bool usable() const override { return !_readOnly && !_moved && !hasMoved(); }

private:
    using Statements = std::unordered_map<std::string, Statement, TextHash, std::equal_to<>>;

    /// SOCI's library does not export the backend's type information, which the check of this cast under the
    /// sanitizers needs. The backend is SQLite's, since the session was opened so.
    __attribute__((no_sanitize("vptr"))) sqlite_api::sqlite3* handle() {
        return static_cast<soci::sqlite3_session_backend*>(_sql.get_backend())->conn_;
    }

    /// Called by SQLite while another connection holds the lock that a statement needs: waits a little and answers
    /// whether to try again, until the deadline. The statement then fails as "database is locked". The first pauses
    /// are short, since a checkpoint that begins the log anew waits so for the readers in hand, which take a fraction
    /// of a millisecond, while every writer waits for it.
    static int waitForLock(void* self, int attempts) {
        constexpr std::chrono::milliseconds kLongestPause(20);
        const auto left = static_cast<SqliteSession*>(self)->_deadline - std::chrono::steady_clock::now();
        if (left <= left.zero())
            return 0;
        const std::chrono::microseconds pause(100 << std::min(attempts, 8));
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>({left, pause, kLongestPause}));
        return 1;
    }

    /// Whether the file that this connection opened has since been deleted, or replaced or moved away from its name.
    bool hasMoved() const {
        int moved = 0;
        return sqlite_api::sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
    }

    Deadline _deadline;
    soci::session _sql;
    sqlite_api::sqlite3* _db = nullptr;
    Statements _statements;
    /// SOCI leaks when a statement that failed is run again. So it waits here until another statement has succeeded.
    Statements::node_type _failed;
    bool _readOnly = false;
    bool _moved = false;
};

} // namespace

std::unique_ptr<Connection::Session> openSqliteSession(const std::string& address, Deadline deadline) {
    return std::make_unique<SqliteSession>(address, deadline);
}

} // namespace briscola::server
