#pragma once

#include "server/core/Http.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace briscola::players {

/// Carries one request to a server and waits for the reply. Status 0 stands for a network failure.
using Transport = std::function<server::HttpResponse(const server::HttpRequest&)>;

/// Real HTTP to a port of this machine, on one connection that is opened again after a failure. Copies share it.
/// The connection comes from `source`, an address of the loopback network such as 0x7F000002 for 127.0.0.2, since
/// one address has fewer ports than a large crowd needs. A request with no whole reply within `patience`, unless that
/// is zero, fails with status 0, and its connection is closed.
Transport httpTransport(std::uint16_t port, std::uint32_t source = 0x7F000001,
                        std::chrono::milliseconds patience = std::chrono::milliseconds::zero());

} // namespace briscola::players
