#pragma once

#include "server/core/Calendar.h"
#include "server/handlers/Options.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace briscola::server {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string host = "127.0.0.1";
    std::uint16_t port = 8080;
    int threads = 4;
    std::optional<Time> clockStart;
    /// With an empty `publicUrl` unless one was given.
    Options options{.publicUrl = ""};
};

/// Reads the arguments after the program's name. Throws `UsageError` with one line for a bad one.
CommandLine parseCommandLine(std::span<const std::string> arguments);

std::string_view usage();

/// The base address of a server that listens on `host` and `port`, as this machine reaches it.
std::string localUrl(const std::string& host, std::uint16_t port);

} // namespace briscola::server
