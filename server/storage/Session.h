#pragma once

// For the two engines' sessions alone; the rest of the server sees only Connection.h.

#include "server/storage/Connection.h"

#include <functional>
#include <string_view>

namespace briscola::server {

/// What a connection does, whatever the engine.
struct Connection::Session {
    virtual ~Session() = default;
    virtual std::vector<std::string> run(std::string_view sql, std::span<const Parameter> parameters,
                                         std::size_t columns) = 0;
    virtual void queue(std::string_view sql, std::span<const Parameter> parameters) = 0;
    virtual void flush() = 0;
    virtual void abandon() = 0;
    virtual void script(std::string_view sql) = 0;
    virtual bool usable() const = 0;
    virtual void setDeadline(Deadline deadline) = 0;
    virtual std::string lastCommitted() const { return {}; }
};

std::unique_ptr<Connection::Session> openSqliteSession(const std::string& address, Deadline deadline);
std::unique_ptr<Connection::Session> openPostgresSession(const std::string& address, Deadline deadline,
                                                         Notices notices = {});

/// Each "?" of `sql` as `prefix` and its number: SOCI's placeholders have names, ":p1", and PostgreSQL's are "$1".
std::string withNumberedPlaceholders(std::string_view sql, std::string_view prefix);

/// Lets a map keyed by text be searched with a view.
struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

} // namespace briscola::server
