#include "server/storage/PostgresOutcome.h"

#include "server/storage/PostgresLink.h"
#include "server/storage/Session.h"

#include <algorithm>
#include <thread>

namespace briscola::server {

namespace {

/// The pause before a question is asked again on a new connection.
constexpr std::chrono::milliseconds kPause(50);
/// A receipt that keeps the transaction from ever committing, unless the transaction's own is there, committed or
/// still being made: then it waits for that transaction to end, and answers its receipt. Either way it writes to the
/// log, so its own commit, which waits for the disk and for a standby as the session's do, has the transaction's
/// commit, which may not have waited for them, on the disk and the standby too.
constexpr std::string_view kSettle =
    "INSERT INTO commit_receipts (token, kept, latest) VALUES (?::bigint, false, clock_timestamp())"
    " ON CONFLICT (token) DO UPDATE SET kept = commit_receipts.kept RETURNING kept::int::text";

} // namespace

OutcomeLookup::OutcomeLookup(std::string address, Deadline deadline, std::shared_ptr<const Notices> notices)
    : _address(std::move(address)), _deadline(deadline), _notices(std::move(notices)) {}

OutcomeLookup::~OutcomeLookup() = default;

CommitOutcome OutcomeLookup::outcomeOf(const std::string& receipt) {
    const auto kept = ask([&](Connection::Session& session) {
        const std::array<Parameter, 1> token{receipt};
        return session.run(kSettle, token, 1);
    });
    if (!kept || kept->size() != 1)
        return CommitOutcome::Unknown;
    return kept->front() == "1" ? CommitOutcome::Committed : CommitOutcome::NotCommitted;
}

/// The statements are sent until the grace before the deadline, so that their answers come by the deadline.
std::optional<std::vector<std::string>>
OutcomeLookup::ask(const std::function<std::vector<std::string>(Connection::Session&)>& question) {
    const Deadline sendBy = _deadline - kStorageGrace;
    while (millisecondsUntil(sendBy) > 0) {
        try {
            if (!_session)
                _session = openPostgresSession(_address, sendBy, _notices ? *_notices : Notices{});
            _session->setDeadline(sendBy);
            return question(*_session);
        } catch (const StorageError&) {
            _session.reset();
            std::this_thread::sleep_until(std::min(sendBy, std::chrono::steady_clock::now() + kPause));
        }
    }
    return std::nullopt;
}

} // namespace briscola::server
