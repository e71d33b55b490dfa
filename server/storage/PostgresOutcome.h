#pragma once

// For PostgreSQL's sessions alone.

#include "server/storage/Connection.h"

#include <functional>
#include <optional>

namespace briscola::server {

/// Learns, on connections of its own, what became of a transaction whose COMMIT went unanswered. Each question is
/// asked again on a new connection after a failure, as after a crash of the database, until the deadline.
class OutcomeLookup {
public:
    OutcomeLookup(std::string address, Deadline deadline);
    ~OutcomeLookup();
    OutcomeLookup(const OutcomeLookup&) = delete;
    OutcomeLookup& operator=(const OutcomeLookup&) = delete;

    Deadline deadline() const { return _deadline; }

    /// Ends the database's process `backend`, and answers whether it is gone: from then on nothing that it was sent
    /// can commit. A process that is stopped ends only once it runs again.
    bool end(int backend);
    /// What became of `transaction`, as `Connection::lastCommitted` names it: its id as `pg_current_xact_id()` gives
    /// it, and maybe "@" and the moment, in milliseconds since 1970, by which it had begun. Answers only once the disk
    /// holds all that was committed before, so that `Committed` survives a crash of the database too.
    CommitOutcome outcomeOf(const std::string& transaction);

private:
    std::optional<std::vector<std::string>> ask(const std::function<std::vector<std::string>(Connection::Session&)>&);

    std::string _address;
    Deadline _deadline;
    std::unique_ptr<Connection::Session> _session;
};

} // namespace briscola::server
