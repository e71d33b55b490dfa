#include "server/transport/Admission.h"

#include "server/transport/Eviction.h"
#include "server/transport/Worker.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace briscola::server::transport {

namespace {

/// Kept from the open-file limit for each thread: its own, and the database connection and files that it may hold.
/// And beside those, for the standard streams, the listener and the database's own thread.
constexpr std::size_t kFilesPerThread = 16;
constexpr std::size_t kFilesForTheRest = 64;

/// What the open-file limit leaves for connections, once the threads and the database have their share.
std::size_t connectionsAllowed(std::size_t threads) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return kFilesForTheRest;
    const auto files = static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, SIZE_MAX));
    const std::size_t kept = kFilesForTheRest + kFilesPerThread * threads;
    return files > 2 * kept ? files - kept : files / 2;
}

} // namespace

Admission::Admission(ConnectionLimit limit, std::size_t threads)
    : _mostOpen(limit.connections != 0 ? limit.connections : connectionsAllowed(threads)), _log(std::move(limit.log)) {}

void Admission::admit(Worker& worker, Socket socket) {
    // Taken in one step with the check, so that workers admitting at once cannot all take the last place.
    const std::size_t open = _open.fetch_add(1);
    if (open < _mostOpen) {
        if (open < _mostOpen / 2 && _crowded.load())
            _crowded.store(false);
        worker.serve(std::move(socket));
        return;
    }
    warn(_crowded, std::to_string(open) +
                       " connections are open, the most allowed: each new one now closes the one that has waited"
                       " longest for a request");
    makeRoomFor(worker, std::move(socket));
}

void Admission::warn(std::atomic<bool>& said, const std::string& line) {
    if (!said.exchange(true) && _log)
        _log(line);
}

} // namespace briscola::server::transport
