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

OutcomeLookup::Outcome OutcomeLookup::outcomeOf(const std::string& id) {
    // An id that the database has not reached yet, as after a crash that lost the end of its log, never committed;
    // pg_xact_status would refuse it.
    const auto status = ask([&](Connection::Session& session) {
        const std::array<Parameter, 2> ids{id, id};
        return session.run("SELECT CASE WHEN ?::xid8 >= pg_snapshot_xmax(pg_current_snapshot()) THEN 'future'"
                           " ELSE pg_xact_status(?::xid8) END",
                           ids, 1);
    });
    if (!status || status->size() != 1)
        return Outcome::Unknown;
    if (status->front() == "committed")
        return Outcome::Committed;
    if (status->front() == "aborted" || status->front() == "future")
        return Outcome::NotCommitted;
    return Outcome::Unknown; // In progress still, or too old to tell.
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
