#include "server/storage/Database.h"

#include <condition_variable>

// PostgreSQL's receipts, which tell what became of a transaction whose COMMIT went unanswered, are kept only as long
// as they may be asked for.
namespace briscola::server {

namespace {

/// How often the receipts are dropped that no lookup can need any more: a minute after their latest moment to commit,
/// long after the outcome's patience is over, and on the database's own clock, by which that moment was set.
constexpr std::chrono::seconds kSweepPeriod(10);
constexpr std::string_view kSweep =
    "DELETE FROM commit_receipts WHERE latest < clock_timestamp() - interval '1 minute'";

} // namespace

/// On a connection of its own, made for each sweep: beside the requests', it asks nothing of the pool, and meets no
/// fault that a test injects into them.
void Database::sweepReceiptsUntil(const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock sleeping(mutex);
    std::condition_variable_any alarm;
    while (!alarm.wait_for(sleeping, stop, kSweepPeriod, [&] { return stop.stop_requested(); })) {
        try {
            const Deadline deadline = std::chrono::steady_clock::now() + _patience;
            Connection connection(_engine, _address, deadline, _notices);
            connection.run(kSweep);
        } catch (const StorageError&) {
            // The next sweep tries again.
        }
    }
}

} // namespace briscola::server
