#include "server/program/CommandLine.h"

#include "server/core/Http.h"
#include "server/core/Names.h"

#include <algorithm>
#include <map>

namespace briscola::server {

namespace {

constexpr int kMaxPort = 65535;
constexpr int kMaxThreads = 256;
constexpr int kMaxPollMs = 10000;
constexpr int kMaxSignUps = 1000000;

int numberOf(const std::string& what, std::string_view text, int least, int most) {
    const auto number = parseNumber(text, least, most);
    if (!number)
        throw UsageError(what + " must be a number from " + std::to_string(least) + " to " + std::to_string(most));
    return *number;
}

void setListen(CommandLine& line, const std::string& value) {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen needs HOST:PORT");
    const bool bracketed = value.front() == '[' && value[colon - 1] == ']';
    line.host = bracketed ? value.substr(1, colon - 2) : value.substr(0, colon);
    line.port = static_cast<std::uint16_t>(numberOf("the port of --listen", value.substr(colon + 1), 0, kMaxPort));
}

void setDb(CommandLine& line, const std::string& value) {
    if (value.empty())
        throw UsageError("--db needs a file or a PostgreSQL address");
    line.options.db = value;
}

void setPublicUrl(CommandLine& line, const std::string& value) {
    const bool web = (value.starts_with("http://") || value.starts_with("https://")) && !value.ends_with("//");
    // The address goes into a header and into reply fields that ";" separates.
    if (!web ||
        std::ranges::any_of(value, [](unsigned char c) { return c <= ' ' || c == ';' || c == '?' || c == '#'; }))
        throw UsageError("--public-url needs an address such as https://example.org/briscola/");
    line.options.publicUrl = value.ends_with('/') ? value : value + '/';
}

void setThreads(CommandLine& line, const std::string& value) {
    line.threads = numberOf("--threads", value, 1, kMaxThreads);
}

void setPollMs(CommandLine& line, const std::string& value) {
    line.options.pollMs = numberOf("--poll-ms", value, 1, kMaxPollMs);
}

void setSignUps(CommandLine& line, const std::string& value) {
    line.options.signUpsPerHour = numberOf("--sign-ups", value, 0, kMaxSignUps);
}

void setClock(CommandLine& line, const std::string& value) {
    line.clockStart = parseLocalText(value);
    if (!line.clockStart)
        throw UsageError("--clock needs a moment as \"YYYY-MM-DD HH:MM:SS\"");
}

} // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    CommandLine line;
    const std::map<std::string, bool*> switches{
        {"--help", &line.help}, {"--version", &line.version}, {"--allow-debug-login", &line.options.allowDebugLogin}};
    const std::map<std::string, void (*)(CommandLine&, const std::string&)> setters{
        {"--listen", setListen},  {"--db", setDb},       {"--public-url", setPublicUrl}, {"--threads", setThreads},
        {"--poll-ms", setPollMs}, {"--clock", setClock}, {"--sign-ups", setSignUps}};

    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const auto equals = argument->find('=');
        const std::string name = argument->substr(0, equals);
        if (switches.contains(*argument))
            *switches.at(*argument) = true;
        else if (!setters.contains(name))
            throw UsageError("unknown option " + name);
        else if (equals != std::string::npos)
            setters.at(name)(line, argument->substr(equals + 1));
        else if (++argument == arguments.end())
            throw UsageError(name + " needs a value");
        else
            setters.at(name)(line, *argument);
    }
    return line;
}

std::string_view usage() {
    return R"(Usage: briscola-server [OPTION]...
The game server of Briscola online.

  --listen HOST:PORT     where to listen (127.0.0.1:8080); port 0 takes a free one
  --db FILE|ADDRESS      an SQLite file, made on first start (briscola.db), or a PostgreSQL database:
                         postgresql://USER:PASSWORD@HOST:PORT/DATABASE?OPTION=VALUE, any part left out
                         as libpq allows, or libpq's settings, such as "host=HOST dbname=DATABASE"
  --public-url URL       the base address as players reach it, such as https://example.org/briscola/
  --threads N            threads that serve requests (4)
  --poll-ms N            the period of the app's polling timer (700)
  --sign-ups N           the accounts and guests that one address may make in an hour (30); 0 for no limit.
                         Behind a proxy on this machine, the address is the last one in X-Forwarded-For
  --clock "YYYY-MM-DD HH:MM:SS"
                         start the server's clock at this local time
  --allow-debug-login    let the app's development identity sign in without a token
  --help                 show this text
  --version              show the version
)";
}

std::string localUrl(const std::string& host, std::uint16_t port) {
    std::string name = host == "0.0.0.0" ? "127.0.0.1" : host == "::" ? "::1" : host;
    if (name.find(':') != std::string::npos)
        name = '[' + name + ']';
    return "http://" + name + ':' + std::to_string(port) + std::string(kBasePath);
}

} // namespace briscola::server
