#include "tests/support/players/Transport.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <netinet/in.h>

namespace briscola::players {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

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
    message.prepare_payload();
    return message;
}

server::HttpResponse exchange(tcp::socket& socket, std::uint16_t port, std::uint32_t source,
                              const server::HttpRequest& request) {
    try {
        if (!socket.is_open()) {
            socket.open(tcp::v4());
            if (source != asio::ip::address_v4::loopback().to_uint()) {
                // The port is then chosen on connecting, among those still free towards this server.
                const int deferred = 1;
                setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &deferred, sizeof deferred);
                socket.bind({asio::ip::address_v4(source), 0});
            }
            socket.connect({asio::ip::address_v4::loopback(), port});
            socket.set_option(tcp::no_delay(true));
        }
        http::write(socket, messageOf(request));
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> reply;
        http::read(socket, buffer, reply);
        if (!reply.keep_alive())
            socket.close();
        return {.status = static_cast<int>(reply.result_int()),
                .body = std::move(reply.body()),
                .contentType = reply[http::field::content_type],
                .setCookie = reply[http::field::set_cookie]};
    } catch (const boost::system::system_error& error) {
        socket.close();
        return {.status = 0, .body = error.what()};
    }
}

} // namespace

Transport httpTransport(std::uint16_t port, std::uint32_t source) {
    // Blocking sockets need a context but never run it. One for all saves three descriptors a player.
    static asio::io_context context;
    return [socket = std::make_shared<tcp::socket>(context), port, source](const server::HttpRequest& request) {
        return exchange(*socket, port, source, request);
    };
}

} // namespace briscola::players
