/*
 * Builds one thread pool for each slow lane and, on join, waits for the pools one after another.
 */
#include "server/transport/Lanes.h"

namespace briscola::server::transport {

Lanes::Lanes(RequestHandler handler, std::vector<SlowLane> slowLanes) : _handler(std::move(handler)) {
    for (SlowLane& lane : slowLanes)
        _lanes.emplace_back(std::move(lane));
}

void Lanes::join() {
    for (Lane& lane : _lanes)
        lane.threads.join();
}

} // namespace briscola::server::transport
