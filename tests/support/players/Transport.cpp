/*
 * Carries one HTTP request at a time over a loopback TCP socket and blocks the caller until the
 * reply is whole or the deadline has passed. The socket is non-blocking: an operation is tried
 * first, and `poll` waits only when it would block, so one deadline covers connecting, writing and
 * reading. Failures travel as `system_error` up to `exchange`, which closes the socket and answers
 * with status 0, so that the next request connects anew. Copies of the returned function share one
 * socket without a lock, so their calls have to follow one another.
 */
#include "tests/support/players/Transport.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <netinet/in.h>
#include <poll.h>

#include <optional>

namespace briscola::players {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using boost::system::error_code;
using SteadyClock = std::chrono::steady_clock;
using Deadline = std::optional<SteadyClock::time_point>;

http::request<http::string_body> messageOf(const server::HttpRequest& request) {
    http::request<http::string_body> message;
    message.method_string(request.method);
    message.target(request.target);
    message.set(http::field::host, "127.0.0.1");
    message.set(http::field::content_type, "application/x-www-form-urlencoded");
    if (!request.cookie.empty())
        message.set(http::field::cookie, request.cookie);
    if (!request.authorization.empty())
        message.set(http::field::authorization, request.authorization);
    message.body() = request.body;
    // Has to come after the body is set, since it derives Content-Length from it.
    message.prepare_payload();
    return message;
}

/// Waits until the socket is ready for `events`. Throws once the deadline has passed.
void await(tcp::socket& socket, short events, const Deadline& deadline) {
    // A negative timeout makes `poll` wait without limit, which is what no deadline means.
    int timeout = -1;
    if (deadline) {
        // Rounded up, so that 0.4 ms left gives a wait of 1 ms and not of 0, which would report a
        // timeout too early. A deadline already passed gives a negative count, which is raised to
        // 0 because `poll` would take it as no limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyClock::now());
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd ready{.fd = socket.native_handle(), .events = events, .revents = 0};
    const int found = ::poll(&ready, 1, timeout);
    if (found == 0)
        throw boost::system::system_error(asio::error::timed_out);
    // An interrupted wait returns normally. `whenReady` then tries again, and its next wait gets
    // only the time still left.
    if (found < 0 && errno != EINTR)
        throw boost::system::system_error(error_code(errno, boost::system::system_category()));
}

/// Runs `attempt` until it has done its part, waiting for `events` whenever it would block.
template <class Attempt>
void whenReady(tcp::socket& socket, short events, const Deadline& deadline, Attempt attempt) {
    // An attempt that returns false without an error has moved part of the data, and the next one
    // follows at once without a wait.
    for (;;) {
        error_code error;
        if (attempt(error))
            return;
        if (error == asio::error::would_block || error == asio::error::try_again)
            await(socket, events, deadline);
        else if (error)
            throw boost::system::system_error(error);
    }
}

void connect(tcp::socket& socket, std::uint16_t port, std::uint32_t source, const Deadline& deadline) {
    socket.open(tcp::v4());
    // Every wait then goes through `await`, which alone knows the deadline.
    socket.non_blocking(true);
    // The default source needs no binding: the system picks it by itself for a loopback
    // destination.
    if (source != asio::ip::address_v4::loopback().to_uint()) {
        // The port is then chosen on connecting, among those still free towards this server.
        const int deferred = 1;
        setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &deferred, sizeof deferred);
        socket.bind({asio::ip::address_v4(source), 0});
    }
    const tcp::endpoint server(asio::ip::address_v4::loopback(), port);
    // On a non-blocking socket EINPROGRESS is the normal answer, not a failure.
    if (::connect(socket.native_handle(), server.data(), static_cast<socklen_t>(server.size())) != 0) {
        if (errno != EINPROGRESS)
            throw boost::system::system_error(error_code(errno, boost::system::system_category()));
        await(socket, POLLOUT, deadline);
        int failure = 0;
        socklen_t size = sizeof failure;
        // Being writable tells only that connecting has ended. SO_ERROR tells whether it
        // succeeded.
        getsockopt(socket.native_handle(), SOL_SOCKET, SO_ERROR, &failure, &size);
        if (failure != 0)
            throw boost::system::system_error(error_code(failure, boost::system::system_category()));
    }
    socket.set_option(tcp::no_delay(true));
}

server::HttpResponse exchange(tcp::socket& socket, std::uint16_t port, std::uint32_t source,
                              std::chrono::milliseconds patience, const server::HttpRequest& request) {
    // Fixed once for the whole exchange: with a patience of 500 ms, a connection that took 200 ms
    // leaves 300 ms for writing and reading.
    const Deadline deadline = patience.count() > 0 ? Deadline(SteadyClock::now() + patience) : std::nullopt;
    try {
        if (!socket.is_open())
            connect(socket, port, source, deadline);
        auto message = messageOf(request);
        // Remembers between attempts how much has been written. It refers to `message`, which must
        // outlive it.
        http::serializer<true, http::string_body> serializer(message);
        whenReady(socket, POLLOUT, deadline, [&](error_code& error) {
            http::write_some(socket, serializer, error);
            return !error && serializer.is_done();
        });
        boost::beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        whenReady(socket, POLLIN, deadline, [&](error_code& error) {
            http::read_some(socket, buffer, parser, error);
            return !error && parser.is_done();
        });
        auto reply = parser.release();
        // The server will not take another request on this connection, so the next one must find
        // the socket closed and open a new one.
        if (!reply.keep_alive())
            socket.close();
        return {.status = static_cast<int>(reply.result_int()),
                .body = std::move(reply.body()),
                .contentType = reply[http::field::content_type],
                .setCookie = reply[http::field::set_cookie]};
    } catch (const boost::system::system_error& error) {
        // A reply that comes later would be taken for the next request's.
        socket.close();
        // The body carries the error's text, since there is no reply to hand on.
        return {.status = 0, .body = error.what()};
    }
}

} // namespace

Transport httpTransport(std::uint16_t port, std::uint32_t source, std::chrono::milliseconds patience) {
    // The sockets wait through `poll`: they need a context but never run it. One for all saves three descriptors a
    // player.
    static asio::io_context context;
    // A `std::function` must be copyable and a socket is not, hence the shared pointer.
    return [socket = std::make_shared<tcp::socket>(context), port, source, patience](
               const server::HttpRequest& request) { return exchange(*socket, port, source, patience, request); };
}

} // namespace briscola::players
