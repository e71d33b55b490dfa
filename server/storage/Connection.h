#pragma once

#include <cstdint>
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

enum class Engine { Sqlite, Postgres };

/// PostgreSQL for a "postgresql://" or "postgres://" URL and for libpq's "key=value" settings, SQLite for the rest.
Engine engineOf(std::string_view address);

using Parameter = std::variant<std::int64_t, std::string_view>;

/// One connection with its prepared statements: the only code that sees SOCI or libpq. For one thread at a time.
class Connection {
public:
    struct Session;

    Connection(Engine engine, const std::string& address);
    ~Connection();

    /// Runs `sql`, in which each "?" stands for the next parameter. Answers the cells as text, row after row.
    /// The statement stays prepared, so the same `sql` must always come with the same types and number of columns.
    std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters = {},
                                 std::size_t columns = 0);

    /// Runs `sql` when its only outcome that matters is whether it fails. PostgreSQL gets it with the next statement
    /// that is run, in the same round trip, and a failure is thrown from there.
    void queue(std::string_view sql, std::span<const Parameter> parameters = {});
    /// Sends what is queued.
    void flush();
    /// Forgets what is queued, unsent.
    void abandon();

    /// False once SQLite has refused a write as read-only. It opens a file that it may not write read-only, and the
    /// connection stays so when the file becomes writable.
    bool writable() const;

    /// The owner's count of read-only refusals when this connection was opened.
    std::uint64_t generation = 0;

    /// Runs `sql`, which may hold several statements but no parameters, unprepared. For PostgreSQL.
    void script(std::string_view sql);

private:
    std::unique_ptr<Session> _session;
};

} // namespace briscola::server
