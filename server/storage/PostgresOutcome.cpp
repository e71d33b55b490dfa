#include "server/storage/PostgresOutcome.h"

#include "server/storage/PostgresLink.h"
#include "server/storage/Session.h"

#include <algorithm>
#include <thread>

namespace briscola::server {

namespace {

/// The pause before a question is asked again on a new connection.
constexpr std::chrono::milliseconds kPause(50);
/// The longest wait for a process to go once it has been told to.
constexpr std::int64_t kMostEnding = 1000;
/// A moment after any start of the database, for a transaction of which it is not known when it began.
constexpr std::string_view kNever = "99999999999999";
/// The status of a transaction, and a message to the log whose commit waits for this database's disk (though not for
/// a standby's), so that a commit that did not wait for the disk itself is on it too once it is answered. An id that
/// the database has not given out yet, as after a crash that lost the end of its log, never committed (pg_xact_status
/// would refuse it), and neither did one that a database restarted since gave out anew.
constexpr std::string_view kStatus =
    "SELECT CASE WHEN id >= pg_snapshot_xmax(pg_current_snapshot()) THEN 'future'"
    " WHEN pg_postmaster_start_time() > to_timestamp(?::float8 / 1000) AND id::text::numeric >= ("
    "SELECT split_part(next_xid, ':', 1)::numeric * 4294967296 + split_part(next_xid, ':', 2)::numeric"
    " FROM pg_control_checkpoint()) THEN 'future' ELSE pg_xact_status(id) END,"
    " pg_logical_emit_message(true, 'briscola', '')::text, set_config('synchronous_commit', 'local', true)"
    " FROM (SELECT CAST(? AS xid8) AS id) AS asked";

} // namespace

OutcomeLookup::OutcomeLookup(std::string address, Deadline deadline)
    : _address(std::move(address)), _deadline(deadline) {}

OutcomeLookup::~OutcomeLookup() = default;

bool OutcomeLookup::end(int backend) {
    const auto left = ask([&](Connection::Session& session) {
        const std::int64_t wait = std::clamp<std::int64_t>(millisecondsUntil(_deadline) / 2, 1, kMostEnding);
        const std::array<Parameter, 2> ending{wait, std::int64_t{backend}};
        session.queue("SELECT pg_terminate_backend(pid, ?) FROM pg_stat_activity WHERE pid = ?", ending);
        const std::array<Parameter, 1> process{std::int64_t{backend}};
        return session.run("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", process, 1);
    });
    return left && left->size() == 1 && left->front() == "0";
}

CommitOutcome OutcomeLookup::outcomeOf(const std::string& transaction) {
    const auto at = transaction.find('@');
    const std::string id = transaction.substr(0, at);
    // A database started after the transaction began has come back from a crash, and it may give out again an id whose
    // transaction the crash took back, for none of it reached the disk. The ids that it knew of then are those below
    // the next id of the checkpoint that ended its recovery, which is its last for a good while.
    const std::string begun = at == std::string::npos ? std::string(kNever) : transaction.substr(at + 1);
    const auto status = ask([&](Connection::Session& session) {
        const std::array<Parameter, 2> asked{begun, id};
        return session.run(kStatus, asked, 2);
    });
    if (!status || status->size() != 2)
        return CommitOutcome::Unknown;
    if (status->front() == "committed")
        return CommitOutcome::Committed;
    if (status->front() == "aborted" || status->front() == "future")
        return CommitOutcome::NotCommitted;
    return CommitOutcome::Unknown; // In progress still, or too old to tell.
}

std::optional<std::vector<std::string>>
OutcomeLookup::ask(const std::function<std::vector<std::string>(Connection::Session&)>& question) {
    while (millisecondsUntil(_deadline) > 0) {
        try {
            if (!_session)
                _session = openPostgresSession(_address, _deadline);
            _session->setDeadline(_deadline);
            return question(*_session);
        } catch (const StorageError&) {
            _session.reset();
            std::this_thread::sleep_until(std::min(_deadline, std::chrono::steady_clock::now() + kPause));
        }
    }
    return std::nullopt;
}

} // namespace briscola::server
