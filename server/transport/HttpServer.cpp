/*
 * Binds a port, accepts connections on one thread and hands them in turn to worker threads.
 * Construction only binds; start listens, builds the shared backend and the workers, queues the
 * first accept and then runs the accept loop. Each accepted socket is tied to its worker's event
 * loop and admitted on that worker's thread. Destruction ends accepting first, then the workers,
 * then the slow lanes.
 */
#include "server/transport/HttpServer.h"

#include "server/transport/Worker.h"

#include <boost/asio/post.hpp>

#include <atomic>
#include <deque>
#include <thread>

namespace briscola::server {

namespace {

namespace asio = transport::asio;
using transport::Backend;
using transport::error_code;
using transport::Socket;
using transport::tcp;
using transport::Worker;

constexpr std::chrono::milliseconds kAcceptRetryDelay(100);

} // namespace

/// Accepts on a thread of its own and deals the connections out to the workers in turn.
class HttpServer::Listener {
public:
    Listener(const std::string& host, std::uint16_t port, Timeouts timeouts, ConnectionLimit limit, bool shared)
        : _timeouts(timeouts), _limit(std::move(limit)), _address(host + ':' + std::to_string(port)) {
        using SharedPort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
        try {
            const tcp::endpoint endpoint = *tcp::resolver(_io).resolve(host, std::to_string(port)).begin();
            _acceptor.open(endpoint.protocol());
            // Both options must be set before bind. This one lets a restarted server bind while
            // old connections of the port linger in TIME_WAIT.
            _acceptor.set_option(tcp::acceptor::reuse_address(true));
            if (shared)
                _acceptor.set_option(SharedPort(true));
            _acceptor.bind(endpoint);
        } catch (const boost::system::system_error& error) {
            throw cannotListen(error);
        }
        // Read back from the socket, since a requested port of 0 has become a real one by now.
        _port = _acceptor.local_endpoint().port();
    }

    // NOLINTNEXTLINE(bugprone-exception-escape): threads that cannot be stopped must end the program.
    ~Listener() {
        // Without a thread nothing is being served, and _backend may still be null.
        if (!_thread.joinable())
            return;
        // Posted, so that the acceptor is closed on the thread that uses it. The pending accept
        // then ends with an error, accept() queues no other, and run() returns for lack of work.
        asio::post(_io, [this] { _acceptor.close(); });
        _thread.join();
        // All are told to stop before the first join, so that they wind down side by side.
        for (Worker& worker : _workers)
            worker.stop();
        for (Worker& worker : _workers)
            worker.join();
        _backend->lanes.join();
    }

    std::uint16_t port() const { return _port; }

    void start(int threads, RequestHandler handler, std::vector<SlowLane> slowLanes) {
        // Only now: a port that is bound but not listened on is dealt no connections, which would otherwise wait for a
        // process that cannot serve them yet.
        try {
            _acceptor.listen();
        } catch (const boost::system::system_error& error) {
            throw cannotListen(error);
        }
        // With 4 workers and lanes of 2 and 1 threads this is 7.
        std::size_t allThreads = threads;
        for (const SlowLane& lane : slowLanes)
            allThreads += lane.threads;
        _backend = std::make_unique<Backend>(std::move(handler), std::move(slowLanes), std::move(_limit), allThreads);
        for (int i = 0; i < threads; ++i)
            _backend->workers.push_back(&_workers.emplace_back(*_backend, _timeouts, static_cast<std::size_t>(i)));
        accept();
        _thread = std::thread([this] { _io.run(); });
    }

private:
    std::runtime_error cannotListen(const boost::system::system_error& error) const {
        return std::runtime_error("cannot listen on " + _address + ": " + error.code().message());
    }

    void accept() {
        if (!_acceptor.is_open())
            return;
        // With 3 workers, four accepts go to workers 0, 1, 2 and 0; a failed accept uses up a turn
        // too.
        Worker& worker = _workers.at(_accepted++ % _workers.size());
        _acceptor.async_accept(worker.io.get_executor(), [this, &worker](error_code error, Socket socket) {
            if (!error) {
                _outOfFiles.store(false);
                asio::post(worker.io, [&worker, socket = std::move(socket)]() mutable {
                    worker.backend.admission.admit(worker, std::move(socket));
                });
            } else if (error == asio::error::no_descriptors) {
                _backend->admission.warn(_outOfFiles, "out of open files: new connections wait");
                // An immediate retry would fail again and spin. Only the accept thread sleeps, so
                // the workers go on serving.
                std::this_thread::sleep_for(kAcceptRetryDelay);
            }
            accept();
        });
    }

    Timeouts _timeouts;
    ConnectionLimit _limit;
    std::string _address;
    std::unique_ptr<Backend> _backend;
    std::atomic<bool> _outOfFiles{false};
    // A deque does not move its elements as it grows at the end, so the pointers in
    // _backend->workers stay valid.
    std::deque<Worker> _workers;
    asio::io_context _io{1};
    tcp::acceptor _acceptor{_io};
    std::uint16_t _port = 0;
    std::size_t _accepted = 0;
    std::thread _thread;
};

HttpServer::HttpServer(const std::string& host, std::uint16_t port, Timeouts timeouts, ConnectionLimit limit,
                       bool shared)
    : _listener(std::make_unique<Listener>(host, port, timeouts, std::move(limit), shared)) {}

HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::port() const {
    return _listener->port();
}

void HttpServer::start(int threads, RequestHandler handler, std::vector<SlowLane> slowLanes) {
    _listener->start(threads, std::move(handler), std::move(slowLanes));
}

} // namespace briscola::server
