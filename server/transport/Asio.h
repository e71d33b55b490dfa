#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>

namespace briscola::server::transport {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
/// A connection, which belongs to the thread of the context that it was made on.
using Socket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
using SteadyClock = std::chrono::steady_clock;

} // namespace briscola::server::transport
