#pragma once

#include "server/core/Http.h"

#include <cstdint>
#include <functional>

namespace briscola::players {

/// Carries one request to a server and waits for the reply. Status 0 stands for a network failure.
using Transport = std::function<server::HttpResponse(const server::HttpRequest&)>;

/// Real HTTP to a port of this machine, on one connection that is opened again after a failure. Copies share it.
Transport httpTransport(std::uint16_t port);

} // namespace briscola::players
