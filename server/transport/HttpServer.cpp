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

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <limits>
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

/// Every client that the proxies name, in order. Each proxy adds its own at the end, on a line of its own if it likes.
std::string forwardedFor(const http::request_header<>& header) {
    std::string names;
    for (const auto& line : boost::make_iterator_range(header.equal_range("X-Forwarded-For")))
        names.append(names.empty() ? "" : ", ").append(line.value());
    return names;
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
class Worker;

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

    /// The worker that should close a connection to make room for one that `admitting` has taken, first among those
    /// that have sent no request: `admitting` itself when it has one, since a move to another thread costs, or else
    /// the one whose connection has waited longest, as far as the workers have said. Null when none waits.
    Worker* holderOfRoom(Worker& admitting) const;

    RequestHandler handler;
    std::deque<Lane> slowLanes;
    std::vector<Worker*> workers;
    /// The connections open on all the workers, and the most allowed.
    std::atomic<std::size_t> open{0};
    std::size_t mostOpen;
    std::function<void(const std::string&)> log;
    std::atomic<bool> crowded{false};
};

/// One thread and the connections that it serves. One timer for all of them is much cheaper than one for each read.
class Worker {
public:
    Worker(Backend& shared, Timeouts limits, std::size_t place);

    /// Ends the idle connections at once, and the others after their reply. Any thread may call this.
    void stop();
    /// Waits for the last connection to end.
    void join() { _thread.join(); }

    /// Serves a new connection, first closing another, here or on another worker, if there are too many.
    void admit(Socket socket);
    /// Says, for the other workers, since when the first of each list has waited.
    void publishWaiting();

    Backend& backend;
    const Timeouts timeouts;
    const std::size_t index;
    bool stopping = false;
    std::unordered_set<Session*> sessions;
    /// The connections that wait for a request, the longest waiting first: those that have not yet sent a whole
    /// request, and those between requests, which are likelier to be players.
    std::list<Session*> fresh;
    std::list<Session*> idle;
    /// Since when the first of each has waited, as a count of the steady clock; `kNobody` when it is empty.
    static constexpr SteadyClock::rep kNobody = std::numeric_limits<SteadyClock::rep>::max();
    std::atomic<SteadyClock::rep> freshSince{kNobody};
    std::atomic<SteadyClock::rep> idleSince{kNobody};
    asio::io_context io{1};

private:
    void sweep();
    /// Serves `socket`, which is counted already, in place of a connection of this worker, or of the next ones when
    /// this one has none to close; refuses it when `tried` reaches every worker.
    void replaceOne(Socket socket, std::size_t tried);
    /// Closes the connection that has waited longest, and answers whether there was one.
    bool makeRoom();
    void handOver(Worker& next, Socket socket, std::size_t tried);
    void serve(Socket socket);

    asio::steady_timer _timer{io};
    std::thread _thread;
};

/// One connection. It lives for as long as a read, a reply or a write is pending on it.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Worker& worker, Socket socket) : _worker(worker), _socket(std::move(socket)) {
        error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        // A read takes what has come, and never holds up the worker.
        _socket.non_blocking(true, ignored);
        _peer = _socket.remote_endpoint(ignored).address().to_string();
        _worker.sessions.insert(this);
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

    /// Whether bytes that this connection has sent wait in the socket, such as its next request.
    bool hasInput() {
        error_code ignored;
        return _socket.available(ignored) > 0;
    }

    SteadyClock::time_point queuedAt() const { return _queuedAt; }

private:
    void allow(std::chrono::milliseconds time) { _deadline = SteadyClock::now() + time; }

    void joinQueue(std::list<Session*>& queue) {
        leaveQueue();
        _queue = &queue;
        _queuedAt = SteadyClock::now();
        _place = queue.insert(queue.end(), this);
        _worker.publishWaiting();
    }

    void leaveQueue() {
        if (_queue == nullptr)
            return;
        _queue->erase(_place);
        _queue = nullptr;
        _worker.publishWaiting();
    }

    /// Counts this connection out, once, and takes it off the lists of those that could make room.
    void release() {
        leaveQueue();
        if (std::exchange(_counted, false))
            --_worker.backend.open;
    }

    /// Reads only once bytes have come, so that until then the connection holds no buffer, and what it has sent stays
    /// in its socket, where making room sees it.
    void readThen(void (Session::*next)()) {
        _socket.async_wait(tcp::socket::wait_read, [self = shared_from_this(), next](error_code error) {
            // A connection closed meanwhile, as one that makes room, is done with, whatever came.
            if (error || !self->_socket.is_open())
                return;
            const std::size_t size = self->_socket.read_some(self->_buffer.prepare(kReadSize), error);
            self->_buffer.commit(size);
            if (error == asio::error::would_block)
                self->readThen(next);
            else if (!error) {
                self->_lastRead = SteadyClock::now();
                (*self.*next)();
            }
        });
    }

    /// True once the client has hung up or reset the connection. Any thread may ask while a request is in hand, since
    /// nothing closes the socket then.
    bool hungUp() const {
        pollfd state{.fd = _handle, .events = POLLRDHUP, .revents = 0};
        return poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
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

    /// From here until its reply is written, the connection is neither swept nor closed to make room: the request
    /// may be done, and its client must learn of it. The reply then has a time of its own to be written.
    void answer() {
        ++_served;
        leaveQueue();
        _deadline = SteadyClock::time_point::max();
        auto& message = _parser->get();
        HttpRequest request{.method = message.method_string(),
                            .target = message.target(),
                            .body = std::move(message.body()),
                            .cookie = message[http::field::cookie],
                            .authorization = message[http::field::authorization],
                            .peer = _peer,
                            .forwardedFor = forwardedFor(message),
                            .received = _lastRead};
        Backend& backend = _worker.backend;
        auto* const lane = backend.laneFor(request);
        if (lane == nullptr) {
            reply(backend.handler(request));
            return;
        }
        asio::post(*lane, [self = shared_from_this(), request = std::move(request)]() mutable {
            Worker& worker = self->_worker;
            // A client that hangs up while its request waits here has given up on it, and would never learn what it
            // did. One that its worker serves runs as soon as it is read.
            std::optional<HttpResponse> response;
            if (!self->hungUp())
                response = worker.backend.handler(request);
            // The session is handed back whole, since only its own thread may touch or destroy it.
            asio::post(worker.io, [self = std::move(self), response = std::move(response)]() mutable {
                if (response)
                    self->reply(std::move(*response));
                else
                    self->close();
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
    const Socket::native_handle_type _handle = _socket.native_handle();
    boost::beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    std::string _peer;
    SteadyClock::time_point _deadline;
    SteadyClock::time_point _lastRead;
    SteadyClock::time_point _queuedAt;
    bool _idle = true;
    int _served = 0;
    bool _counted = true;
    std::list<Session*>* _queue = nullptr;
    std::list<Session*>::iterator _place;
};

Worker::Worker(Backend& shared, Timeouts limits, std::size_t place) : backend(shared), timeouts(limits), index(place) {
    sweep();
    _thread = std::thread([this] { io.run(); });
}

void Worker::stop() {
    asio::post(io, [this] {
        stopping = true;
        _timer.cancel();
    });
}

void Worker::publishWaiting() {
    const auto since = [](const std::list<Session*>& queue) {
        return queue.empty() ? kNobody : queue.front()->queuedAt().time_since_epoch().count();
    };
    freshSince.store(since(fresh), std::memory_order_relaxed);
    idleSince.store(since(idle), std::memory_order_relaxed);
}

void Worker::admit(Socket socket) {
    // Taken in one step with the check, so that workers admitting at once cannot all take the last place.
    const std::size_t open = backend.open.fetch_add(1);
    if (open < backend.mostOpen) {
        if (open < backend.mostOpen / 2 && backend.crowded.load())
            backend.crowded.store(false);
        serve(std::move(socket));
        return;
    }
    backend.warn(backend.crowded, std::to_string(open) +
                                      " connections are open, the most allowed: each new one now closes the"
                                      " one that has waited longest for a request");
    Worker* const holder = backend.holderOfRoom(*this);
    if (holder == nullptr)
        --backend.open;
    else if (holder == this)
        replaceOne(std::move(socket), 0);
    else
        handOver(*holder, std::move(socket), 0);
}

void Worker::replaceOne(Socket socket, std::size_t tried) {
    if (makeRoom())
        serve(std::move(socket));
    else if (++tried == backend.workers.size())
        --backend.open;
    else
        handOver(*backend.workers[(index + 1) % backend.workers.size()], std::move(socket), tried);
}

void Worker::handOver(Worker& next, Socket socket, std::size_t tried) {
    // As a bare descriptor, since a socket belongs to the thread of its context: one never taken is simply closed.
    asio::post(next.io, [&next, descriptor = Descriptor(socket), tried]() mutable {
        Socket moved = std::move(descriptor).socketOn(next.io);
        if (moved.is_open())
            next.replaceOne(std::move(moved), tried);
        else
            --next.backend.open;
    });
}

bool Worker::makeRoom() {
    // One whose next request has come already is about to be busy, and its client would see it fail.
    for (std::list<Session*>* queue : {&fresh, &idle}) {
        for (Session* session : *queue) {
            if (!session->hasInput()) {
                session->close();
                return true;
            }
        }
    }
    return false;
}

void Worker::serve(Socket socket) {
    std::make_shared<Session>(*this, std::move(socket))->awaitRequest();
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

Worker* Backend::holderOfRoom(Worker& admitting) const {
    for (const auto since : {&Worker::freshSince, &Worker::idleSince}) {
        if ((admitting.*since).load(std::memory_order_relaxed) != Worker::kNobody)
            return &admitting;
        Worker* found = nullptr;
        SteadyClock::rep longest = Worker::kNobody;
        for (Worker* worker : workers) {
            const SteadyClock::rep time = (worker->*since).load(std::memory_order_relaxed);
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

} // namespace

/// Accepts on a thread of its own and deals the connections out to the workers.
class HttpServer::Listener {
public:
    Listener(const std::string& host, std::uint16_t port, Timeouts timeouts, ConnectionLimit limit, bool shared)
        : _timeouts(timeouts), _limit(std::move(limit)), _address(host + ':' + std::to_string(port)) {
        using SharedPort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
        try {
            const tcp::endpoint endpoint = *tcp::resolver(_io).resolve(host, std::to_string(port)).begin();
            _acceptor.open(endpoint.protocol());
            _acceptor.set_option(tcp::acceptor::reuse_address(true));
            if (shared)
                _acceptor.set_option(SharedPort(true));
            _acceptor.bind(endpoint);
        } catch (const boost::system::system_error& error) {
            throw cannotListen(error);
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
        // Only now: a port that is bound but not listened on is dealt no connections, which would otherwise wait for a
        // process that cannot serve them yet.
        try {
            _acceptor.listen();
        } catch (const boost::system::system_error& error) {
            throw cannotListen(error);
        }
        if (_limit.connections == 0) {
            std::size_t allThreads = threads;
            for (const SlowLane& lane : slowLanes)
                allThreads += lane.threads;
            _limit.connections = connectionsAllowed(allThreads);
        }
        _backend = std::make_unique<Backend>(std::move(handler), std::move(slowLanes), std::move(_limit));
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
    std::string _address;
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
