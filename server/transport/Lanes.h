#pragma once

#include "server/transport/Asio.h"
#include "server/transport/HttpServer.h"

#include <boost/asio/thread_pool.hpp>

#include <deque>

namespace briscola::server::transport {

/// Where requests run: on the thread of the worker that read them, or on the first of the slow lanes that takes them.
class Lanes {
public:
    Lanes(RequestHandler handler, std::vector<SlowLane> slowLanes);

    /// Null for a request that its worker runs itself.
    asio::thread_pool* laneFor(const HttpRequest& request) {
        for (Lane& lane : _lanes) {
            if (lane.takes(request))
                return &lane.threads;
        }
        return nullptr;
    }

    /// Any thread may call this.
    HttpResponse run(const HttpRequest& request) const { return _handler(request); }

    /// Returns once the requests posted to the lanes have run.
    void join();

private:
    struct Lane {
        explicit Lane(SlowLane lane) : takes(std::move(lane.takes)), threads(lane.threads) {}

        std::function<bool(const HttpRequest&)> takes;
        asio::thread_pool threads;
    };

    RequestHandler _handler;
    std::deque<Lane> _lanes;
};

} // namespace briscola::server::transport
