#include "server/transport/Connection.h"

#include "common/Text.h"
#include "server/transport/Worker.h"

#include <boost/asio/post.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/range/iterator_range.hpp>

#include <poll.h>

namespace briscola::server::transport {

namespace {

namespace http = boost::beast::http;

constexpr std::uint32_t kMaxHeaderSize = 8 * 1024;
constexpr std::size_t kReadSize = 1024;
/// Room for the largest request; it also bounds the framing of a chunked one, which the parser does not.
constexpr std::size_t kMaxBufferSize = kMaxHeaderSize + kMaxBodySize;
constexpr std::chrono::seconds kLingerTime(1);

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

} // namespace

Connection::Connection(Worker& worker, Socket socket) : _worker(worker), _socket(std::move(socket)) {
    error_code ignored;
    _socket.set_option(tcp::no_delay(true), ignored);
    // A read takes what has come, and never holds up the worker.
    _socket.non_blocking(true, ignored);
    _peer = _socket.remote_endpoint(ignored).address().to_string();
    _worker.connections.insert(this);
}

Connection::~Connection() {
    release();
    _worker.connections.erase(this);
}

void Connection::awaitRequest() {
    _parser.emplace();
    _parser->header_limit(kMaxHeaderSize);
    _parser->body_limit(kMaxBodySize);
    _parser->eager(true);
    _idle = true;
    // A new connection has little time for its first request, so that silent ones cannot pile up.
    const bool isNew = _served == 0;
    joinQueue(isNew ? _worker.waiting.fresh : _worker.waiting.idle);
    allow(isNew ? _worker.timeouts.request : _worker.timeouts.idle);
    parse();
}

void Connection::closeIfDue(SteadyClock::time_point now) {
    error_code ignored;
    if (now > _deadline || (_worker.stopping && _idle && _socket.available(ignored) == 0))
        close();
}

void Connection::close() {
    error_code ignored;
    _socket.close(ignored);
    release();
}

void Connection::joinQueue(Queue& queue) {
    leaveQueue();
    _queue = &queue;
    _queuedAt = SteadyClock::now();
    _place = queue.insert(queue.end(), this);
    _worker.waiting.publish();
}

void Connection::leaveQueue() {
    if (_queue == nullptr)
        return;
    _queue->erase(_place);
    _queue = nullptr;
    _worker.waiting.publish();
}

/// Counts this connection out, once, and takes it off the lists of those that could make room.
void Connection::release() {
    leaveQueue();
    if (std::exchange(_counted, false))
        _worker.backend.admission.countOut();
}

/// Reads only once bytes have come, so that until then the connection holds no buffer, and what it has sent stays in
/// its socket, where making room sees it.
void Connection::readThen(void (Connection::*next)()) {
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
bool Connection::hungUp() const {
    pollfd state{.fd = _handle, .events = POLLRDHUP, .revents = 0};
    return poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void Connection::parse() {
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
        readThen(&Connection::parse);
}

/// From here until its reply is written, the connection is neither swept nor closed to make room: the request may be
/// done, and its client must learn of it. The reply then has a time of its own to be written.
void Connection::answer() {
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
    Lanes& lanes = _worker.backend.lanes;
    auto* const lane = lanes.laneFor(request);
    if (lane == nullptr) {
        reply(lanes.run(request));
        return;
    }
    asio::post(*lane, [self = shared_from_this(), request = std::move(request)]() mutable {
        Worker& worker = self->_worker;
        // A client that hangs up while its request waits here has given up on it, and would never learn what it did.
        // One that its worker serves runs as soon as it is read.
        std::optional<HttpResponse> response;
        if (!self->hungUp())
            response = worker.backend.lanes.run(request);
        // The connection is handed back whole, since only its own thread may touch or destroy it.
        asio::post(worker.io, [self = std::move(self), response = std::move(response)]() mutable {
            if (response)
                self->reply(std::move(*response));
            else
                self->close();
        });
    });
}

void Connection::reply(HttpResponse response) {
    const auto& message = _parser->get();
    if (message.method() == http::verb::head)
        response.body.clear();
    send(std::move(response), message.keep_alive() && message.version() >= 11 && !_worker.stopping);
}

void Connection::send(HttpResponse response, bool keepAlive) {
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
void Connection::linger() {
    error_code ignored;
    _socket.shutdown(tcp::socket::shutdown_send, ignored);
    allow(kLingerTime);
    discardInput();
}

void Connection::discardInput() {
    _buffer.clear();
    readThen(&Connection::discardInput);
}

} // namespace briscola::server::transport
