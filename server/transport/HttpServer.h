#pragma once

#include "server/core/Http.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace briscola::server {

struct Timeouts {
    /// From the opening of a connection to the last byte of its first request, from the first byte of a later request
    /// to its last, and again for writing each reply. None runs while a request waits for its turn or is handled.
    std::chrono::milliseconds request = std::chrono::seconds(10);
    /// Between requests. Longer than the minute between the polls of an app that only shows its home screen.
    std::chrono::milliseconds idle = std::chrono::seconds(75);
};

/// How many connections may be open at once. A new one past that closes one that waits for a request, the longest
/// waiting of its thread's, or of another thread's when its own has none: first among those that have not sent a
/// whole request yet, then among those between requests. One whose request has been read, until its reply is
/// written, or whose next request has come already, is never closed for it; when no other can be, the new one is
/// refused.
struct ConnectionLimit {
    /// 0 leaves room in the open-file limit for the threads and for the database's connections and files.
    std::size_t connections = 0;
    /// Told, once, when the limit is reached, and again only after the crowd has thinned out.
    std::function<void(const std::string&)> log;
};

using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;

/// Threads set aside for the requests that may have to wait or take long, so that the other connections never wait
/// with them.
struct SlowLane {
    std::function<bool(const HttpRequest&)> takes = [](const HttpRequest&) { return false; };
    int threads = 1;
};

/// HTTP/1.1 with keep-alive on a fixed number of threads. Each connection stays with one of them.
class HttpServer {
public:
    /// Binds the port; 0 takes a free one. A port that is `shared` may be bound by other processes of the same user
    /// too, and the system deals the connections out among those that listen. Throws `std::runtime_error` when that
    /// fails.
    HttpServer(const std::string& host, std::uint16_t port, Timeouts timeouts = {}, ConnectionLimit limit = {},
               bool shared = false);
    /// Stops accepting, and returns once the requests in hand are answered.
    ~HttpServer();

    std::uint16_t port() const;

    /// Listens, starts serving and returns: until then the port is dealt no connection. Throws `std::runtime_error`
    /// when another listens on a port that is not shared. `handler` is called from all the threads. A request goes to
    /// the first of the `slowLanes` that takes it, if any; there, it is not run if its client hangs up first.
    void start(int threads, RequestHandler handler, std::vector<SlowLane> slowLanes = {});

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

} // namespace briscola::server
