#pragma once

#include "server/transport/Asio.h"
#include "server/transport/Connection.h"

#include <atomic>
#include <limits>
#include <list>

namespace briscola::server::transport {

class Worker;

/// The connections of one worker that wait for a request, the longest waiting first, among which one is closed to make
/// room past the limit: first those that have not yet sent a whole request, then those between requests, which are
/// likelier to be players. The lists are the worker's own; since when the first of each has waited is for the others.
struct WaitingConnections {
    /// Says, for the other workers, since when the first of each list has waited.
    void publish() {
        const auto since = [](const std::list<Connection*>& queue) {
            return queue.empty() ? kNobody : queue.front()->queuedAt().time_since_epoch().count();
        };
        freshSince.store(since(fresh), std::memory_order_relaxed);
        idleSince.store(since(idle), std::memory_order_relaxed);
    }

    std::list<Connection*> fresh;
    std::list<Connection*> idle;
    /// Since when the first of each has waited, as a count of the steady clock; `kNobody` when it is empty.
    static constexpr SteadyClock::rep kNobody = std::numeric_limits<SteadyClock::rep>::max();
    std::atomic<SteadyClock::rep> freshSince{kNobody};
    std::atomic<SteadyClock::rep> idleSince{kNobody};
};

/// Serves `socket`, which is counted in already, in place of a connection that waits for a request: on `admitting`,
/// whose thread runs this, when it has one, since a move to another thread costs, or else on the worker whose
/// connection has waited longest, as far as the workers have said, and then on the next ones in turn. A connection
/// whose next request has come already is never closed for it. When none can be, `socket` is refused.
void makeRoomFor(Worker& admitting, Socket socket);

} // namespace briscola::server::transport
