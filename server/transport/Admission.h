#pragma once

#include "server/transport/Asio.h"
#include "server/transport/HttpServer.h"

#include <atomic>

namespace briscola::server::transport {

class Worker;

/// The count of the connections open on all the workers, against the most allowed (see `ConnectionLimit`).
class Admission {
public:
    /// `threads` are all the server's threads, whose share of the open-file limit a limit of 0 leaves to them.
    Admission(ConnectionLimit limit, std::size_t threads);

    /// Counts `socket` in and serves it on `worker`, whose thread runs this; past the limit, only in place of a
    /// connection that waits for a request, here or on another worker, and when none can be closed it is refused.
    void admit(Worker& worker, Socket socket);
    /// Counts out a connection that has ended or was refused, once it was counted in. Any thread may call this.
    void countOut() { --_open; }

    /// Says `line`, unless it has been said since `said` was last cleared.
    void warn(std::atomic<bool>& said, const std::string& line);

private:
    std::atomic<std::size_t> _open{0};
    const std::size_t _mostOpen;
    std::function<void(const std::string&)> _log;
    /// Set once the limit has been reached, and cleared once fewer than half as many are open.
    std::atomic<bool> _crowded{false};
};

} // namespace briscola::server::transport
