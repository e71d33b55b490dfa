/*
 * Drives a blocking TCP socket to the loopback address, with control over how the connection ends.
 * The receive timeout set before connecting turns a silent peer into an exception in both reading
 * methods. The object owns the descriptor until `reset` closes it.
 */
#include "tests/support/players/RawConnection.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace briscola::players {

RawConnection::RawConnection(std::uint16_t port, std::chrono::seconds patience)
    : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
    const timeval wait{.tv_sec = patience.count()};
    setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The destructor does not run when the constructor throws, so the socket has to be closed
        // here.
        close(_socket);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

RawConnection::~RawConnection() {
    if (_socket >= 0)
        close(_socket);
}

bool RawConnection::send(const std::string& bytes) const {
    // `MSG_NOSIGNAL` turns a write to a broken connection into an error; otherwise SIGPIPE would
    // by default end the whole process.
    return ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
}

void RawConnection::finishSending() const {
    shutdown(_socket, SHUT_WR);
}

void RawConnection::reset() {
    // Lingering for zero seconds makes `close` drop unsent data and send a reset instead of the
    // orderly end.
    const linger abrupt{.l_onoff = 1, .l_linger = 0};
    setsockopt(_socket, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    close(_socket);
    // Keeps the destructor from closing the same number again, which may belong to another file by
    // then.
    _socket = -1;
}

std::string RawConnection::receive() const {
    std::array<char, 1024> piece{};
    const ssize_t size = recv(_socket, piece.data(), piece.size(), 0);
    if (size < 0 && errno == EAGAIN)
        throw std::runtime_error("nothing came");
    // Errors other than the timeout, such as a reset, become a size of 0 and read like an orderly
    // end.
    return {piece.data(), static_cast<std::size_t>(std::max<ssize_t>(size, 0))};
}

std::string RawConnection::rest() const {
    std::string text;
    std::array<char, 1024> piece{};
    ssize_t size = 0;
    while ((size = recv(_socket, piece.data(), piece.size(), 0)) > 0)
        text.append(piece.data(), size);
    // Only the timeout throws; after a reset, the text received so far is returned.
    if (size < 0 && errno == EAGAIN)
        throw std::runtime_error("the connection was never closed");
    return text;
}

} // namespace briscola::players
