#include "server/transport/Eviction.h"

#include "server/transport/Worker.h"

#include <boost/asio/post.hpp>

#include <unistd.h>

namespace briscola::server::transport {

namespace {

/// A connection on its way from one worker to another, which is closed if it never arrives.
class Descriptor {
public:
    explicit Descriptor(Socket& socket) {
        error_code error;
        _protocol = socket.local_endpoint(error).protocol();
        if (!error)
            _handle = socket.release(error);
        if (error)
            _handle = -1;
    }
    Descriptor(Descriptor&& other) noexcept : _protocol(other._protocol), _handle(std::exchange(other._handle, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (_handle >= 0)
            ::close(_handle);
    }

    /// The connection as a socket of `io`; closed when that fails.
    Socket socketOn(asio::io_context& io) && {
        Socket socket(io);
        error_code error;
        if (_handle >= 0)
            socket.assign(_protocol, _handle, error);
        if (!error)
            _handle = -1;
        return socket;
    }

private:
    tcp _protocol = tcp::v4();
    Socket::native_handle_type _handle = -1;
};

/// The worker that should close a connection to make room for one that `admitting` has taken, first among those that
/// have sent no request: `admitting` itself when it has one, or else the one whose connection has waited longest, as
/// far as the workers have said. Null when none waits.
Worker* holderOfRoom(Worker& admitting) {
    for (const auto since : {&WaitingConnections::freshSince, &WaitingConnections::idleSince}) {
        if ((admitting.waiting.*since).load(std::memory_order_relaxed) != WaitingConnections::kNobody)
            return &admitting;
        Worker* found = nullptr;
        SteadyClock::rep longest = WaitingConnections::kNobody;
        for (Worker* worker : admitting.backend.workers) {
            const SteadyClock::rep time = (worker->waiting.*since).load(std::memory_order_relaxed);
            if (time < longest) {
                longest = time;
                found = worker;
            }
        }
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

/// Closes the connection of `worker` that has waited longest, and answers whether there was one.
bool makeRoom(Worker& worker) {
    // One whose next request has come already is about to be busy, and its client would see it fail.
    for (std::list<Connection*>* queue : {&worker.waiting.fresh, &worker.waiting.idle}) {
        for (Connection* connection : *queue) {
            if (!connection->hasInput()) {
                connection->close();
                return true;
            }
        }
    }
    return false;
}

void handOver(Worker& next, Socket socket, std::size_t tried);

/// Serves `socket` in place of a connection of `worker`, whose thread runs this, or of the next workers when it has
/// none to close; refuses it when `tried` reaches every worker.
void replaceOne(Worker& worker, Socket socket, std::size_t tried) {
    const std::vector<Worker*>& workers = worker.backend.workers;
    if (makeRoom(worker))
        worker.serve(std::move(socket));
    else if (++tried == workers.size())
        worker.backend.admission.countOut();
    else
        handOver(*workers[(worker.index + 1) % workers.size()], std::move(socket), tried);
}

void handOver(Worker& next, Socket socket, std::size_t tried) {
    // As a bare descriptor, since a socket belongs to the thread of its context: one never taken is simply closed.
    asio::post(next.io, [&next, descriptor = Descriptor(socket), tried]() mutable {
        Socket moved = std::move(descriptor).socketOn(next.io);
        if (moved.is_open())
            replaceOne(next, std::move(moved), tried);
        else
            next.backend.admission.countOut();
    });
}

} // namespace

void makeRoomFor(Worker& admitting, Socket socket) {
    Worker* const holder = holderOfRoom(admitting);
    if (holder == nullptr)
        admitting.backend.admission.countOut();
    else if (holder == &admitting)
        replaceOne(admitting, std::move(socket), 0);
    else
        handOver(*holder, std::move(socket), 0);
}

} // namespace briscola::server::transport
