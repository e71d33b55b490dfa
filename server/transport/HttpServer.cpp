#include "server/transport/HttpServer.h"

#include "common/Text.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/range/iterator_range.hpp>

#include <sys/resource.h>

#include <atomic>
#include <deque>
#include <list>
#include <optional>
#include <thread>
#include <unordered_set>

namespace briscola::server {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using boost::system::error_code;
using Socket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
using SteadyClock = std::chrono::steady_clock;

constexpr std::uint32_t kMaxHeaderSize = 8 * 1024;
constexpr std::size_t kReadSize = 1024;
/// Room for the largest request; it also bounds the framing of a chunked one, which the parser does not.
constexpr std::size_t kMaxBufferSize = kMaxHeaderSize + kMaxBodySize;
constexpr std::chrono::milliseconds kSweepPeriod(500);
constexpr std::chrono::seconds kLingerTime(1);
constexpr std::chrono::milliseconds kAcceptRetryDelay(100);
/// Kept from the open-file limit for each thread: its own, and the database connection and files that it may hold.
/// And beside those, for the standard streams, the listener and the database's own thread.
constexpr std::size_t kFilesPerThread = 16;
constexpr std::size_t kFilesForTheRest = 64;

/// True when the request names no transfer coding, or `chunked` alone: the one coding whose end the parser finds.
/// With any other, the body would run on into what follows, which the server must never take for a request.
bool framesItsBody(const http::request_header<>& header) {
    int codings = 0;
    bool chunked = false;
    bool named = false;
    for (const auto& field : boost::make_iterator_range(header.equal_range(http::field::transfer_encoding))) {
        named = true;
        for (const std::string& coding : split(field.value(), ',')) {
            const auto start = coding.find_first_not_of(" \t");
            if (start == std::string::npos)
                continue;
            ++codings;
            chunked =
                boost::beast::iequals(coding.substr(start, coding.find_last_not_of(" \t") + 1 - start), "chunked");
        }
    }
    return !named || (codings == 1 && chunked);
}

/// What the open-file limit leaves for connections, once the threads and the database have their share.
std::size_t connectionsAllowed(std::size_t threads) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return kFilesForTheRest;
    const auto files = static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, SIZE_MAX));
    const std::size_t kept = kFilesForTheRest + kFilesPerThread * threads;
    return files > 2 * kept ? files - kept : files / 2;
}

class Session;

/// What all the workers share.
struct Backend {
    struct Lane {
        explicit Lane(SlowLane lane) : takes(std::move(lane.takes)), threads(lane.threads) {}

        std::function<bool(const HttpRequest&)> takes;
        asio::thread_pool threads;
    };

    Backend(RequestHandler requestHandler, std::vector<SlowLane> lanes, ConnectionLimit limit)
        : handler(std::move(requestHandler)), mostOpen(limit.connections), log(std::move(limit.log)) {
        for (SlowLane& lane : lanes)
            slowLanes.emplace_back(std::move(lane));
    }

    /// Null for a request that the worker answers itself.
    asio::thread_pool* laneFor(const HttpRequest& request) {
        for (Lane& lane : slowLanes) {
            if (lane.takes(request))
                return &lane.threads;
        }
        return nullptr;
    }

    /// Says `line`, unless it has been said since `said` was last cleared.
    void warn(std::atomic<bool>& said, const std::string& line) {
        if (!said.exchange(true) && log)
            log(line);
    }

    RequestHandler handler;
    std::deque<Lane> slowLanes;
    /// The connections open on all the workers, and the most allowed.
    std::atomic<std::size_t> open{0};
    std::size_t mostOpen;
    std::function<void(const std::string&)> log;
    std::atomic<bool> crowded{false};
};

/// One thread and the connections that it serves. One timer for all of them is much cheaper than one for each read.
class Worker {
public:
    Worker(Backend& shared, Timeouts limits);

    /// Ends the idle connections at once, and the others after their reply. Any thread may call this.
    void stop();
    /// Waits for the last connection to end.
    void join() { _thread.join(); }

    /// Serves a new connection, first closing another if there are too many.
    void admit(Socket socket);

    Backend& backend;
    const Timeouts timeouts;
    bool stopping = false;
    std::unordered_set<Session*> sessions;
    /// The connections that wait for a request, the longest waiting first: those that have not yet sent a whole
    /// request, and those between requests, which are likelier to be players.
    std::list<Session*> fresh;
    std::list<Session*> idle;
    asio::io_context io{1};

private:
    void sweep();
    /// Closes the connection that has waited longest, and answers whether there was one.
    bool makeRoom();

    asio::steady_timer _timer{io};
    std::thread _thread;
};

/// One connection. It lives for as long as a read, a reply or a write is pending on it.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Worker& worker, Socket socket) : _worker(worker), _socket(std::move(socket)) {
        error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        _peer = _socket.remote_endpoint(ignored).address().to_string();
        _worker.sessions.insert(this);
        ++_worker.backend.open;
    }
    ~Session() {
        release();
        _worker.sessions.erase(this);
    }

    void awaitRequest() {
        _parser.emplace();
        _parser->header_limit(kMaxHeaderSize);
        _parser->body_limit(kMaxBodySize);
        _parser->eager(true);
        _idle = true;
        // A new connection has little time for its first request, so that silent ones cannot pile up.
        const bool isNew = _served == 0;
        joinQueue(isNew ? _worker.fresh : _worker.idle);
        allow(isNew ? _worker.timeouts.request : _worker.timeouts.idle);
        parse();
    }

    void closeIfDue(SteadyClock::time_point now) {
        error_code ignored;
        if (now > _deadline || (_worker.stopping && _idle && _socket.available(ignored) == 0))
            close();
    }

    /// Frees the socket at once; the session ends when its pending operation has been cancelled.
    void close() {
        error_code ignored;
        _socket.close(ignored);
        release();
    }

private:
    void allow(std::chrono::milliseconds time) { _deadline = SteadyClock::now() + time; }

    void joinQueue(std::list<Session*>& queue) {
        leaveQueue();
        _queue = &queue;
        _place = queue.insert(queue.end(), this);
    }

    void leaveQueue() {
        if (_queue != nullptr)
            _queue->erase(_place);
        _queue = nullptr;
    }

    /// Counts this connection out, once, and takes it off the lists of those that could make room.
    void release() {
        leaveQueue();
        if (std::exchange(_counted, false))
            --_worker.backend.open;
    }

    void readThen(void (Session::*next)()) {
        _socket.async_read_some(_buffer.prepare(kReadSize),
                                [self = shared_from_this(), next](error_code error, std::size_t size) {
                                    self->_buffer.commit(size);
                                    if (!error)
                                        (*self.*next)();
                                });
    }

    void parse() {
        if (_idle && _buffer.size() > 0) {
            _idle = false;
            if (_served > 0) {
                leaveQueue();
                allow(_worker.timeouts.request);
            }
        }
        error_code error;
        while (_buffer.size() > 0 && !error && !_parser->is_done())
            _buffer.consume(_parser->put(_buffer.data(), error));

        if (error == http::error::body_limit || error == http::error::header_limit || _buffer.size() > kMaxBufferSize)
            send({.status = status::kTooLarge, .body = "the request is too large\n"}, false);
        else if (error && error != http::error::need_more)
            send({.status = status::kMalformed, .body = "the request is not HTTP\n"}, false);
        else if (_parser->is_header_done() && !framesItsBody(_parser->get()))
            send({.status = status::kMalformed, .body = "only the chunked transfer coding is accepted\n"}, false);
        else if (_parser->is_done())
            answer();
        else
            readThen(&Session::parse);
    }

    void answer() {
        ++_served;
        leaveQueue();
        auto& message = _parser->get();
        HttpRequest request{.method = message.method_string(),
                            .target = message.target(),
                            .body = std::move(message.body()),
                            .cookie = message[http::field::cookie],
                            .authorization = message[http::field::authorization],
                            .peer = _peer,
                            // Each proxy adds its client at the end, of a line of its own if it likes.
                            .forwardedFor = [&] {
                                std::string names;
                                for (auto [line, end] = message.equal_range("X-Forwarded-For"); line != end; ++line)
                                    names.append(names.empty() ? "" : ", ").append(line->value());
                                return names;
                            }()};
        Backend& backend = _worker.backend;
        auto* const lane = backend.laneFor(request);
        if (lane == nullptr) {
            reply(backend.handler(request));
            return;
        }
        asio::post(*lane, [self = shared_from_this(), request = std::move(request)]() mutable {
            Worker& worker = self->_worker;
            // The session is handed back whole, since only its own thread may touch or destroy it.
            asio::post(worker.io, [self = std::move(self), response = worker.backend.handler(request)]() mutable {
                self->reply(std::move(response));
            });
        });
    }

    void reply(HttpResponse response) {
        const auto& message = _parser->get();
        if (message.method() == http::verb::head)
            response.body.clear();
        send(std::move(response), message.keep_alive() && message.version() >= 11 && !_worker.stopping);
    }

    void send(HttpResponse response, bool keepAlive) {
        leaveQueue();
        _response = {};
        _response.result(response.status);
        _response.set(http::field::content_type, response.contentType);
        _response.set(http::field::cache_control, response.cacheable ? "max-age=86400" : "no-store");
        if (!response.setCookie.empty())
            _response.set(http::field::set_cookie, response.setCookie);
        if (!keepAlive)
            _response.keep_alive(false);
        _response.body() = std::move(response.body);
        _response.prepare_payload();

        allow(_worker.timeouts.request);
        http::async_write(_socket, _response, [self = shared_from_this(), keepAlive](error_code error, std::size_t) {
            self->_response = {};
            if (error)
                return;
            if (keepAlive)
                self->awaitRequest();
            else
                self->linger();
        });
    }

    /// Closing with input unread would reset the connection, and the client might never see the reply.
    void linger() {
        error_code ignored;
        _socket.shutdown(tcp::socket::shutdown_send, ignored);
        allow(kLingerTime);
        discardInput();
    }

    void discardInput() {
        _buffer.clear();
        readThen(&Session::discardInput);
    }

    Worker& _worker;
    Socket _socket;
    boost::beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    std::string _peer;
    SteadyClock::time_point _deadline;
    bool _idle = true;
    int _served = 0;
    bool _counted = true;
    std::list<Session*>* _queue = nullptr;
    std::list<Session*>::iterator _place;
};

Worker::Worker(Backend& shared, Timeouts limits) : backend(shared), timeouts(limits) {
    sweep();
    _thread = std::thread([this] { io.run(); });
}

void Worker::stop() {
    asio::post(io, [this] {
        stopping = true;
        _timer.cancel();
    });
}

void Worker::admit(Socket socket) {
    const std::size_t open = backend.open.load();
    if (open >= backend.mostOpen) {
        backend.warn(backend.crowded, std::to_string(open) +
                                          " connections are open, the most allowed: each new one now closes the"
                                          " one that has waited longest for a request");
        if (!makeRoom())
            return;
    } else if (open < backend.mostOpen / 2 && backend.crowded.load()) {
        backend.crowded.store(false);
    }
    std::make_shared<Session>(*this, std::move(socket))->awaitRequest();
}

bool Worker::makeRoom() {
    std::list<Session*>& queue = fresh.empty() ? idle : fresh;
    if (queue.empty())
        return false;
    queue.front()->close();
    return true;
}

void Worker::sweep() {
    const auto now = SteadyClock::now();
    for (Session* session : sessions)
        session->closeIfDue(now);
    if (stopping && sessions.empty())
        return;
    _timer.expires_after(stopping ? kSweepPeriod / 25 : kSweepPeriod);
    _timer.async_wait([this](error_code) { sweep(); });
}

} // namespace

/// Accepts on a thread of its own and deals the connections out to the workers.
class HttpServer::Listener {
public:
    Listener(const std::string& host, std::uint16_t port, Timeouts timeouts, ConnectionLimit limit, bool shared)
        : _timeouts(timeouts), _limit(std::move(limit)) {
        using SharedPort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
        try {
            const tcp::endpoint endpoint = *tcp::resolver(_io).resolve(host, std::to_string(port)).begin();
            _acceptor.open(endpoint.protocol());
            _acceptor.set_option(tcp::acceptor::reuse_address(true));
            if (shared)
                _acceptor.set_option(SharedPort(true));
            _acceptor.bind(endpoint);
            _acceptor.listen();
        } catch (const boost::system::system_error& error) {
            throw std::runtime_error("cannot listen on " + host + ':' + std::to_string(port) + ": " +
                                     error.code().message());
        }
        _port = _acceptor.local_endpoint().port();
    }

    // NOLINTNEXTLINE(bugprone-exception-escape): threads that cannot be stopped must end the program.
    ~Listener() {
        if (!_thread.joinable())
            return;
        asio::post(_io, [this] { _acceptor.close(); });
        _thread.join();
        for (Worker& worker : _workers)
            worker.stop();
        for (Worker& worker : _workers)
            worker.join();
        for (Backend::Lane& lane : _backend->slowLanes)
            lane.threads.join();
    }

    std::uint16_t port() const { return _port; }

    void start(int threads, RequestHandler handler, std::vector<SlowLane> slowLanes) {
        if (_limit.connections == 0) {
            std::size_t allThreads = threads;
            for (const SlowLane& lane : slowLanes)
                allThreads += lane.threads;
            _limit.connections = connectionsAllowed(allThreads);
        }
        _backend = std::make_unique<Backend>(std::move(handler), std::move(slowLanes), std::move(_limit));
        for (int i = 0; i < threads; ++i)
            _workers.emplace_back(*_backend, _timeouts);
        accept();
        _thread = std::thread([this] { _io.run(); });
    }

private:
    void accept() {
        if (!_acceptor.is_open())
            return;
        Worker& worker = _workers.at(_accepted++ % _workers.size());
        _acceptor.async_accept(worker.io.get_executor(), [this, &worker](error_code error, Socket socket) {
            if (!error) {
                _outOfFiles.store(false);
                asio::post(worker.io,
                           [&worker, socket = std::move(socket)]() mutable { worker.admit(std::move(socket)); });
            } else if (error == asio::error::no_descriptors) {
                _backend->warn(_outOfFiles, "out of open files: new connections wait");
                std::this_thread::sleep_for(kAcceptRetryDelay);
            }
            accept();
        });
    }

    Timeouts _timeouts;
    ConnectionLimit _limit;
    std::unique_ptr<Backend> _backend;
    std::atomic<bool> _outOfFiles{false};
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
