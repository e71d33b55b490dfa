#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace briscola::players {

/// A connection to a port of this machine that sends whatever it is given. Throws when nobody listens there.
class RawConnection {
public:
    /// A reply that takes longer than `patience` throws.
    explicit RawConnection(std::uint16_t port, std::chrono::seconds patience = std::chrono::seconds(60));
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    bool send(const std::string& bytes) const;
    /// Tells the server that nothing more will come.
    void finishSending() const;
    /// Ends the connection abruptly, as a client that fails: the server sees it reset.
    void reset();
    /// What the next read brings, once something has come: empty when the server has ended the connection.
    std::string receive() const;
    /// All that arrives until the server ends the connection. Throws when it never does.
    std::string rest() const;

private:
    int _socket;
};

} // namespace briscola::players
