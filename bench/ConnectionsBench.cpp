// The two sides of bench/connections.sh: crowds of connections that never send a byte, and a pair of players who
// play a whole game meanwhile. Each command prints its figures on one line, separated by blanks.

#include "Commands.h"
#include "tests/support/players/ScriptedPlayer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <iostream>
#include <thread>
#include <utility>

namespace briscola::players {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

/// A game at a brisk pace, which still leaves each connection idle between requests as the app does.
constexpr Pace kBriskPace{.poll = 100ms, .thinking = 50ms, .trickPause = 100ms};
constexpr auto kGamePatience = 120s;
constexpr auto kRecheckPeriod = 100ms;

/// A connection to the port, or -1 when none is made within a second.
int connectTo(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval second{.tv_sec = 1};
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    if (socket >= 0)
        close(socket);
    return -1;
}

/// Keeps `count` connections open for `duration`, opening another as soon as the server ends one. Prints how many
/// were open at the end and how many the server ended.
void holdSilent(std::uint16_t port, std::size_t count, std::chrono::seconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    std::vector<pollfd> connections(count, pollfd{.fd = -1, .events = POLLIN | POLLRDHUP});
    long ended = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (pollfd& connection : connections) {
            if (connection.fd < 0)
                connection.fd = connectTo(port);
        }
        poll(connections.data(), connections.size(), static_cast<int>(kRecheckPeriod.count()));
        for (pollfd& connection : connections) {
            if (connection.fd >= 0 && (connection.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0) {
                close(connection.fd);
                connection.fd = -1;
                ++ended;
            }
        }
    }
    const auto open = std::ranges::count_if(connections, [](const pollfd& connection) { return connection.fd >= 0; });
    std::cout << open << ' ' << ended << '\n';
}

/// Two players sign in, meet and play a game out. Prints the requests, the failed ones, and the median, p99 and worst
/// latency in milliseconds, from when each request was due.
void playGame(std::uint16_t port) {
    std::vector<double> latencies;
    int failures = 0;
    Clock::time_point due;
    const auto timed = [&] {
        return [&, transport = httpTransport(port)](const server::HttpRequest& request) {
            auto response = transport(request);
            const auto now = Clock::now();
            latencies.push_back(std::chrono::duration<double, std::milli>(now - std::exchange(due, now)).count());
            failures += response.status == server::status::kOk ? 0 : 1;
            return response;
        };
    };
    std::vector<ScriptedPlayer> players;
    for (int i = 0; i < 2; ++i) {
        due = Clock::now();
        players.emplace_back(timed(), Clock::now, kBriskPace).signIn("Bench");
        if (!players.back().quickMatch(2, 1))
            throw std::runtime_error("a player got no seat");
    }
    while (!std::ranges::all_of(players, &ScriptedPlayer::over)) {
        for (ScriptedPlayer& player : players) {
            due = std::max(player.nextDue(), Clock::now());
            std::this_thread::sleep_until(due);
            player.step();
        }
    }
    std::cout << latencies.size() << ' ' << failures;
    for (const std::size_t percent : {50, 99, 100})
        std::cout << ' ' << bench::percentile(latencies, percent);
    std::cout << '\n';
}

/// A server that no longer accepts would leave the players waiting for ever.
void playWithinPatience(std::uint16_t port) {
    auto game = std::async(std::launch::async, [port] { playGame(port); });
    if (game.wait_for(kGamePatience) == std::future_status::timeout) {
        std::cout << "0 1 0 0 0\n" << std::flush;
        std::_Exit(EXIT_FAILURE);
    }
    game.get();
}

} // namespace

} // namespace briscola::players

int main(int argc, char** argv) {
    using namespace briscola;
    using namespace briscola::players;
    return bench::runCommand(
        argc, argv, "briscola-connections-bench", "hold PORT CONNECTIONS SECONDS | play PORT",
        {{"hold",
          {3,
           [](const auto& arguments) {
               holdSilent(bench::portOf(arguments[0]), std::stoul(arguments[1]),
                          std::chrono::seconds(std::stoi(arguments[2])));
           }}},
         {"play", {1, [](const auto& arguments) { playWithinPatience(bench::portOf(arguments[0])); }}}});
}
