#pragma once

#include "server/transport/Admission.h"
#include "server/transport/Asio.h"
#include "server/transport/Eviction.h"
#include "server/transport/HttpServer.h"
#include "server/transport/Lanes.h"

#include <boost/asio/steady_timer.hpp>

#include <thread>
#include <unordered_set>
#include <vector>

namespace briscola::server::transport {

class Worker;

/// What all the workers share.
struct Backend {
    Backend(RequestHandler handler, std::vector<SlowLane> slowLanes, ConnectionLimit limit, std::size_t threads)
        : lanes(std::move(handler), std::move(slowLanes)), admission(std::move(limit), threads) {}

    Lanes lanes;
    Admission admission;
    std::vector<Worker*> workers;
};

/// One thread and the connections that it serves. One timer for all of them is much cheaper than one for each read.
class Worker {
public:
    Worker(Backend& shared, Timeouts limits, std::size_t place);

    /// Ends the idle connections at once, and the others after their reply. Any thread may call this.
    void stop();
    /// Waits for the last connection to end.
    void join() { _thread.join(); }

    /// Serves `socket`, which is counted in already, on this worker's thread.
    void serve(Socket socket);

    Backend& backend;
    const Timeouts timeouts;
    /// Its place among `backend.workers`.
    const std::size_t index;
    bool stopping = false;
    std::unordered_set<Connection*> connections;
    WaitingConnections waiting;
    asio::io_context io{1};

private:
    /// Closes the connections whose time is up, every so often until the last has ended after `stop`.
    void sweep();

    asio::steady_timer _timer{io};
    std::thread _thread;
};

} // namespace briscola::server::transport
