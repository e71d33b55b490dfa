#pragma once

// For PostgreSQL's sessions alone.

#include "server/storage/Connection.h"

#include <functional>
#include <memory>
#include <optional>

namespace briscola::server {

/// Learns, on connections of its own, what became of a transaction whose COMMIT went unanswered, by the receipt that
/// the transaction made right before it. Each question is asked again on a new connection after a failure, as after a
/// crash of the database, until the deadline, by which every answer has come.
class OutcomeLookup {
public:
    OutcomeLookup(std::string address, Deadline deadline, std::shared_ptr<const Notices> notices = {});
    ~OutcomeLookup();
    OutcomeLookup(const OutcomeLookup&) = delete;
    OutcomeLookup& operator=(const OutcomeLookup&) = delete;

    /// What became of the transaction whose receipt is `receipt`, as `Connection::lastCommitted` names it. Makes a
    /// receipt of its own under that token, which fails to be made while the transaction's is there: so it waits for a
    /// transaction still under way to end, and keeps one that has not made its receipt yet from ever committing.
    /// Answers only once the disk, and a standby as the operator asked, hold all that was committed before, so that
    /// `Committed` survives a crash, and a failover, too.
    CommitOutcome outcomeOf(const std::string& receipt);

private:
    std::optional<std::vector<std::string>> ask(const std::function<std::vector<std::string>(Connection::Session&)>&);

    std::string _address;
    Deadline _deadline;
    std::shared_ptr<const Notices> _notices;
    std::unique_ptr<Connection::Session> _session;
};

} // namespace briscola::server
