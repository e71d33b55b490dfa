#pragma once

#include "server/core/Http.h"
#include "server/transport/Asio.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <list>
#include <memory>
#include <optional>
#include <string>

namespace briscola::server::transport {

class Worker;

/// One connection and its request loop: wait for a request, read it, have it run, write its reply, and wait again.
/// It lives for as long as a read, a reply or a write is pending on it. Only its worker's thread touches it or destroys
/// it, but for a slow lane asking whether its client has hung up while the request waits there.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    /// Counted in already: it is counted out, once, when it closes.
    Connection(Worker& worker, Socket socket);
    ~Connection();

    /// Starts the loop.
    void awaitRequest();

    /// Closes it when its time is up, or when the worker stops and it waits for a request of which nothing has come.
    void closeIfDue(SteadyClock::time_point now);

    /// Frees the socket at once; the connection ends when its pending operation has been cancelled.
    void close();

    /// Whether bytes that this connection has sent wait in the socket, such as its next request.
    bool hasInput() {
        error_code ignored;
        return _socket.available(ignored) > 0;
    }

    /// Since when it has waited in its worker's list of those that wait for a request.
    SteadyClock::time_point queuedAt() const { return _queuedAt; }

private:
    using Queue = std::list<Connection*>;

    void allow(std::chrono::milliseconds time) { _deadline = SteadyClock::now() + time; }
    void joinQueue(Queue& queue);
    void leaveQueue();
    void release();
    void readThen(void (Connection::*next)());
    bool hungUp() const;
    void parse();
    void answer();
    void reply(HttpResponse response);
    void send(HttpResponse response, bool keepAlive);
    void linger();
    void discardInput();

    Worker& _worker;
    Socket _socket;
    const Socket::native_handle_type _handle = _socket.native_handle();
    boost::beast::flat_buffer _buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
    boost::beast::http::response<boost::beast::http::string_body> _response;
    std::string _peer;
    SteadyClock::time_point _deadline;
    SteadyClock::time_point _lastRead;
    SteadyClock::time_point _queuedAt;
    bool _idle = true;
    int _served = 0;
    bool _counted = true;
    Queue* _queue = nullptr;
    Queue::iterator _place;
};

} // namespace briscola::server::transport
