#pragma once

// For PostgreSQL's sessions alone.

#include "server/storage/Connection.h"

#include <libpq-fe.h>

#include <memory>

namespace briscola::server {

/// The milliseconds from now until `until`, rounded up; 0 or less when it has passed.
std::int64_t millisecondsUntil(Deadline until);

/// The first line of `text`, without its trailing blanks.
std::string firstLine(const char* text);

/// Thrown when the connection is lost, or when the database does not answer in time. It is no `StorageError`: what it
/// means for the transaction is for the session to tell.
struct LinkLost {
    std::string reason;
};

/// One libpq connection, used without blocking: every wait is a poll of its socket that ends by a given moment, for a
/// stopped or unreachable database never answers, and never applies its own limits.
class PostgresLink {
public:
    /// Throws `StorageError` when the connection cannot be made by `deadline`. Every notice of the database, from
    /// the first message of the connection's set-up on, goes to `notices` as one line, or nowhere without it.
    PostgresLink(const std::string& address, Deadline deadline, std::shared_ptr<const Notices> notices = {});

    PGconn* get() const { return _connection.get(); }

    /// Hands libpq's output to the socket, taking in what comes meanwhile so that neither side waits for the other.
    void sendAll(Deadline until);
    /// PQgetResult, waiting no longer than `until`. A result is always the database's own: once the connection is
    /// broken, libpq's stand-ins for what never came are not answered but thrown as `LinkLost`.
    PGresult* nextResult(Deadline until);

    /// Why nothing more may be sent: the connection has been lost, or the database has not answered in time, so that
    /// the two sides may be out of step. Empty while it is sound.
    const std::string& lost() const { return _lost; }
    /// Whether the connection is broken, rather than merely given up on: nothing more can come from it.
    bool broken() const { return PQstatus(get()) == CONNECTION_BAD; }
    /// Gives the connection up, saying why, or libpq's reason when `reason` is empty.
    void abandon(const std::string& reason = {});
    /// Gives the connection up, and throws `LinkLost`.
    [[noreturn]] void lose(const std::string& reason = {});

private:
    /// Waits until the socket is ready for `events`, or `until`. Answers the events that came; none when time ran
    /// out.
    short await(short events, Deadline until) const;

    /// Before the connection, which refers to it.
    std::shared_ptr<const Notices> _notices;
    std::unique_ptr<PGconn, decltype(&PQfinish)> _connection{nullptr, &PQfinish};
    std::string _lost;
};

} // namespace briscola::server
