#pragma once

#include <cstdint>
#include <string>

namespace briscola::players {

/// A connection to a port of this machine that sends whatever it is given. Throws when nobody listens there.
class RawConnection {
public:
    explicit RawConnection(std::uint16_t port);
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    bool send(const std::string& bytes) const;
    /// Tells the server that nothing more will come.
    void finishSending() const;
    /// All that arrives until the server ends the connection. Throws when it never does.
    std::string rest() const;

private:
    int _socket;
};

} // namespace briscola::players
