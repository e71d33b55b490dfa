/*
 * Runs an event loop on its own thread, which the repeating sweep keeps alive until the last
 * connection has ended after a stop.
 */
#include "server/transport/Worker.h"

#include <boost/asio/post.hpp>

namespace briscola::server::transport {

namespace {

constexpr std::chrono::milliseconds kSweepPeriod(500);

} // namespace

Worker::Worker(Backend& shared, Timeouts limits, std::size_t place) : backend(shared), timeouts(limits), index(place) {
    // Comes before the thread, as run() returns at once when the loop has no work.
    sweep();
    _thread = std::thread([this] { io.run(); });
}

void Worker::stop() {
    asio::post(io, [this] {
        stopping = true;
        // A cancelled wait still calls its handler, so this brings the next sweep forward.
        _timer.cancel();
    });
}

void Worker::serve(Socket socket) {
    std::make_shared<Connection>(*this, std::move(socket))->awaitRequest();
}

void Worker::sweep() {
    const auto now = SteadyClock::now();
    for (Connection* connection : connections)
        connection->closeIfDue(now);
    if (stopping && connections.empty())
        return;
    // Every 20 ms while stopping, otherwise every 500 ms.
    _timer.expires_after(stopping ? kSweepPeriod / 25 : kSweepPeriod);
    _timer.async_wait([this](error_code) { sweep(); });
}

} // namespace briscola::server::transport
