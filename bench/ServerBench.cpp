// The measuring side of bench/server.sh. Each command prints its figures on one line, separated by blanks.

#include "Commands.h"
#include "server/storage/Database.h"
#include "server/storage/Entries.h"
#include "server/storage/Standings.h"
#include "tests/support/players/ScriptedPlayer.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <latch>
#include <map>
#include <span>
#include <thread>
#include <utility>

namespace {

using namespace briscola;
using namespace briscola::players;
using namespace std::chrono_literals;
using bench::percentile;
using Clock = std::chrono::system_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kDrivers = 250;
/// Players arrive evenly over this time, which is measured too.
constexpr Clock::duration kArrivalTime = 60s;
constexpr Clock::duration kBetweenGames = 2s;
/// A request with no reply in this time has failed, and its player goes on, on a new connection as the app would.
constexpr std::chrono::milliseconds kPatience = 10s;
/// The count of missing moves at the end stops asking after this many requests in a row with no reply.
constexpr int kMostUnanswered = 3;

/// Stores `count` accounts that signed up yesterday, and lets `join` add to each.
void fill(const std::string& db, int count, const std::string& name,
          const std::function<void(server::Transaction&, const server::Player&, RiggedRandom&, server::Time)>& join) {
    RiggedRandom random;
    const auto now = std::chrono::floor<std::chrono::seconds>(Clock::now());
    server::Database(db).transact(server::Access::Write, [&](server::Transaction& sql) {
        for (int i = 0; i < count; ++i) {
            const server::Player player{.id = random.digits(15), .name = name + std::to_string(i), .points = 1300};
            server::insertPlayer(sql, player, now - 24h);
            server::enterLadder(sql, player);
            join(sql, player, random, now);
        }
    });
}

/// Accounts that have all played this week, and all stand above a newcomer, whose place is thus the dearest to find.
void fillAccounts(const std::string& db, int count) {
    fill(db, count, "Account ", [](auto& sql, const auto& player, auto& random, server::Time now) {
        server::addPoints(sql, player.id, 2 + 2 * static_cast<int>(random.below(500)), now);
    });
}

/// Accounts that have all entered this week's championship, and played some of its games.
void fillChampionship(const std::string& db, int count) {
    fill(db, count, "Entrant ", [](auto& sql, const auto& player, auto& random, server::Time now) {
        const auto championship = server::Championship::ofWeek(now);
        server::insertEntry(sql, championship, player.id, now - 1h);
        const int games = 1 + static_cast<int>(random.below(50));
        server::addToEntry(sql, championship.id(), player.id, 2 * static_cast<int>(random.below(games)), games);
    });
}

std::vector<ScriptedPlayer> seatedPair(std::uint16_t port) {
    std::vector<ScriptedPlayer> pair;
    for (int i = 0; i < 2; ++i) {
        pair.emplace_back(httpTransport(port), Clock::now).signIn("Bench");
        if (!pair.back().quickMatch(2, 1))
            throw std::runtime_error("a player got no seat");
    }
    return pair;
}

/// Prints the median and the 99th percentile of the slowest ladder query, in milliseconds.
void timeLadders(std::uint16_t port) {
    constexpr int kRounds = 200;
    auto pair = seatedPair(port);
    ScriptedPlayer& last = pair.front();
    last.abandon(); // To the very bottom of all three ladders.

    std::pair<double, double> slowest;
    for (const char* query :
         {"GetLadderY", "GetLadderM", "GetLadderW", "GetLadderYMypos", "GetLadderMMypos", "GetLadderWMypos"}) {
        std::vector<double> samples;
        for (int round = 0; round < kRounds; ++round) {
            last.base("q", "getOnlinPl"); // A write, which empties the readers' caches as on a busy server.
            const auto start = Clock::now();
            if (last.base("q", query, {{"pid", last.id()}}).rows().empty())
                throw std::runtime_error("a ladder came back empty");
            samples.push_back(Milliseconds(Clock::now() - start).count());
        }
        slowest = {std::max(slowest.first, percentile(samples, 50)), std::max(slowest.second, percentile(samples, 99))};
    }
    std::cout << slowest.first << ' ' << slowest.second << '\n';
}

/// Prints the cookie and the body of a seated player's poll for moves.
void printPoll(std::uint16_t port) {
    const auto pair = seatedPair(port);
    std::cout << pair[0].cookie() << " REQUEST=dl&dlRequest=ql&query=getplayermove&GAMEID=" << pair[0].gameId()
              << "&GAMETYPE=1&MATCHIDX=1&MOVEIDX=0&maxmosse=1&DBURL=main\n";
}

/// Prints the median and the 99th percentile of the latency of game polls, in milliseconds, while `fetchers` clients
/// fetch the partial ranking of the championship over and over; then the fetches done and the size of one, in MB.
void pollBesideRankings(std::uint16_t port, int fetchers, std::chrono::seconds duration) {
    constexpr int kPairs = 16;
    constexpr auto kPollPeriod = 100ms;
    std::vector<std::vector<ScriptedPlayer>> pairs;
    pairs.reserve(kPairs);
    for (int i = 0; i < kPairs; ++i)
        pairs.push_back(seatedPair(port));

    const auto end = Clock::now() + duration;
    std::atomic<int> fetches = 0;
    std::atomic<int> failures = 0;
    std::atomic<std::size_t> replySize = 0;
    std::vector<std::vector<double>> latencies(std::size_t{2} * kPairs);
    {
        std::vector<std::jthread> threads;
        threads.reserve(fetchers + latencies.size());
        for (int i = 0; i < fetchers; ++i) {
            threads.emplace_back([&] {
                Client fetcher(httpTransport(port));
                try {
                    fetcher.signIn("Fetcher");
                } catch (const std::runtime_error&) {
                    ++failures;
                    return;
                }
                const server::HttpRequest request{
                    .method = "POST",
                    .target = std::string(server::kBasePath),
                    .body =
                        "REQUEST=dl&dlRequest=sp&storeprocedure=getladderCampionatoParziale&PLAYERID=" + fetcher.id(),
                    .cookie = fetcher.cookie()};
                const Transport transport = httpTransport(port);
                while (Clock::now() < end) {
                    const auto response = transport(request);
                    replySize = response.body.size();
                    ++(response.status == server::status::kOk ? fetches : failures);
                }
            });
        }
        for (std::size_t i = 0; i < latencies.size(); ++i) {
            threads.emplace_back([&, i] {
                const ScriptedPlayer& player = pairs[i / 2][i % 2];
                const server::HttpRequest request{
                    .method = "POST",
                    .target = std::string(server::kBasePath),
                    .body = "REQUEST=dl&dlRequest=ql&query=getplayermove&GAMEID=" + std::to_string(player.gameId()) +
                            "&GAMETYPE=1&MATCHIDX=1&MOVEIDX=0&maxmosse=1&DBURL=main",
                    .cookie = player.cookie()};
                const Transport transport = httpTransport(port);
                for (auto due = Clock::now(); due < end; due += kPollPeriod) {
                    std::this_thread::sleep_until(due);
                    const auto start = Clock::now();
                    failures += transport(request).status == server::status::kOk ? 0 : 1;
                    latencies[i].push_back(Milliseconds(Clock::now() - start).count());
                }
            });
        }
    }
    if (failures > 0)
        throw std::runtime_error(std::to_string(failures) + " requests failed");
    std::vector<double> all;
    for (const auto& samples : latencies)
        all.insert(all.end(), samples.begin(), samples.end());
    std::cout << percentile(all, 50) << ' ' << percentile(all, 99) << ' ' << fetches << ' '
              << static_cast<double>(replySize) / 1e6 << '\n';
}

/// Prints the largest size that SQLite's log beside `db` reached while `count` players played whole games, as fast as
/// the server answered, for `duration`; then the size of `db`, both in MB, and the games finished and requests failed.
void watchLog(std::uint16_t port, const std::string& db, int count, std::chrono::seconds duration) {
    constexpr auto kSamplePeriod = 2ms;
    constexpr int kTableSize = 2;
    std::vector<ScriptedPlayer> players;
    players.reserve(count);
    for (int i = 0; i < count; ++i)
        players.emplace_back(httpTransport(port), Clock::now, Pace::instant()).signIn("Bench");
    const auto end = Clock::now() + duration;
    std::atomic<int> games = 0;
    std::uintmax_t peak = 0;
    {
        std::vector<std::jthread> threads;
        for (int first = 0; first < count; first += kTableSize) {
            threads.emplace_back([&, first] {
                const std::span share(players.begin() + first, std::min(kTableSize, count - first));
                while (Clock::now() < end) {
                    for (ScriptedPlayer& player : share) {
                        if (player.over() || player.phase() == ScriptedPlayer::Phase::Home) {
                            games += player.over() ? 1 : 0;
                            player.quickMatch(kTableSize, 1);
                        } else {
                            player.step();
                        }
                    }
                }
            });
        }
        threads.emplace_back([&] {
            for (; Clock::now() < end; std::this_thread::sleep_for(kSamplePeriod)) {
                std::error_code absent;
                peak = std::max(peak, std::filesystem::file_size(db + "-wal", absent));
            }
        });
    }
    int failures = 0;
    for (const ScriptedPlayer& player : players)
        failures += player.failures();
    std::cout << static_cast<double>(peak) / 1e6 << ' ' << static_cast<double>(std::filesystem::file_size(db)) / 1e6
              << ' ' << games / kTableSize << ' ' << failures << '\n';
}

struct Tally {
    /// From when each request was due to when its reply came.
    std::vector<double> latencies;
    /// Of the same requests: how late their driver sent them, and how long the reply then took. A late driver is
    /// one that this machine's cores kept waiting, not the server.
    std::vector<double> lateness;
    std::vector<double> replies;
    int failures = 0;
    int gamesFinished = 0;
    int playing = 0;
    /// Moves that the server acknowledged and does not show in their game at the end.
    int movesMissing = 0;
};

/// A move that the server said it had stored, and where it has to be.
struct Acknowledged {
    std::int64_t game = 0;
    int type = 0;
    int hand = 0;
    int index = 0;
    Play play;
};

/// Runs a share of the players, each on a connection of its own, one game after another.
class Driver {
public:
    Driver(std::uint16_t port, std::uint32_t source, int count, Clock::time_point start, Tally& tally)
        : _tally(tally), _signedIn(count, false), _acknowledged(count) {
        for (int i = 0; i < count; ++i) {
            _players.emplace_back(timed(httpTransport(port, source, kPatience)), Clock::now);
            _agenda.emplace(start + kArrivalTime * i / count, i);
        }
    }

    void runUntil(Clock::time_point end) {
        // A driver that the server has held up stops at the end too, rather than play on what was due before it.
        while (!_agenda.empty() && _agenda.begin()->first < end && Clock::now() < end) {
            const auto [due, index] = *_agenda.begin();
            _agenda.erase(_agenda.begin());
            std::this_thread::sleep_until(due);
            _due = due;
            _acting = index;
            act(index);
            const ScriptedPlayer& player = _players[index];
            const auto now = Clock::now();
            const bool waits = !_signedIn[index] || player.over();
            _agenda.emplace(waits ? now + kBetweenGames : std::max(player.nextDue(), now), index);
        }
        for (const ScriptedPlayer& player : _players) {
            _tally.failures += player.failures();
            _tally.playing += player.phase() == ScriptedPlayer::Phase::Playing ? 1 : 0;
        }
    }

    /// Asks for every acknowledged move as the app asks for its opponents' moves, and counts those not shown. Once
    /// the server has left a few requests in a row with no reply, the rest count as not shown.
    void countMissingMoves() {
        _measuring = false;
        int unanswered = 0;
        for (std::size_t index = 0; index < _players.size(); ++index) {
            for (const Acknowledged& move : _acknowledged[index]) {
                const Variables asked{{"GAMEID", move.game},
                                      {"GAMETYPE", move.type},
                                      {"MATCHIDX", move.hand},
                                      {"MOVEIDX", move.index - 1},
                                      {"maxmosse", move.index}};
                const Reply reply =
                    unanswered < kMostUnanswered ? _players[index].base("ql", "getplayermove", asked) : Reply{};
                unanswered = reply.status == 0 ? unanswered + 1 : 0;
                const auto rows = reply.rows();
                _tally.movesMissing +=
                    reply.ok() && !rows.empty() && server::Hand::parseMove(rows.front().front()) == move.play ? 0 : 1;
            }
        }
    }

private:
    /// Counts from when a request was due, so that a stall is charged to every request that it held up.
    Transport timed(Transport transport) {
        return [this, transport = std::move(transport)](const server::HttpRequest& request) {
            const auto sent = Clock::now();
            auto response = transport(request);
            if (!_measuring)
                return response;
            const auto now = Clock::now();
            _tally.lateness.push_back(Milliseconds(std::max(sent - _due, Clock::duration::zero())).count());
            _tally.replies.push_back(Milliseconds(now - sent).count());
            _tally.latencies.push_back(Milliseconds(now - std::exchange(_due, now)).count());
            _lastFailed = response.status != server::status::kOk;
            _tally.failures += _lastFailed ? 1 : 0;
            if (!_lastFailed)
                noteAcknowledged(request, response);
            return response;
        };
    }

    void noteAcknowledged(const server::HttpRequest& request, const server::HttpResponse& response) {
        if (request.body.find("=INSERTMOVEGAME") == std::string::npos)
            return;
        const auto sent = Variables::parse(request.body);
        const auto reply = Variables::parse(response.body);
        const auto card = parseCard(sent ? (*sent)["MOVE"].text() : "");
        const Value verdict = reply ? (*reply)["-1"] : Value();
        if (!card || (verdict != 0 && verdict != "Duplicate entry"))
            return;
        _acknowledged[_acting].push_back({.game = std::stoll((*sent)["GAMEID"].text("0")),
                                          .type = (*sent)["GAMETYPE"].integer(),
                                          .hand = (*sent)["MATCHIDX"].integer(),
                                          .index = (*sent)["MOVEIDX"].integer(),
                                          .play = {static_cast<Seat>((*sent)["PLAYERTYPE"].integer()), *card}});
    }

    void act(int index) {
        ScriptedPlayer& player = _players[index];
        if (!_signedIn[index]) {
            try {
                player.signIn("Bench");
                _signedIn[index] = true;
            } catch (const std::runtime_error&) {
                // A request that failed is counted already, but a refusal may come with status 200.
                _tally.failures += _lastFailed ? 0 : 1;
                return;
            }
        }
        if (player.over() || player.phase() == ScriptedPlayer::Phase::Home) {
            _tally.gamesFinished += player.ending() == ScriptedPlayer::Ending::Won && player.seat() <= kTeams ? 1 : 0;
            const int seats = index % 4 == 0 ? 4 : 2;
            _tally.failures += player.quickMatch(seats, 1) ? 0 : 1;
        }
        player.step();
    }

    Tally& _tally;
    std::vector<ScriptedPlayer> _players;
    std::vector<bool> _signedIn;
    /// Of each player.
    std::vector<std::vector<Acknowledged>> _acknowledged;
    std::multimap<Clock::time_point, int> _agenda;
    Clock::time_point _due;
    int _acting = 0;
    bool _lastFailed = false;
    bool _measuring = true;
};

/// Runs `count` players in this process, from the loopback address `source`.
Tally runShare(std::uint16_t port, std::uint32_t source, int count, std::chrono::seconds duration,
               Clock::time_point start) {
    std::vector<Tally> tallies(kDrivers);
    std::latch stopped(kDrivers);
    {
        std::vector<std::jthread> threads;
        threads.reserve(kDrivers);
        for (int i = 0; i < kDrivers; ++i) {
            threads.emplace_back([&, i] {
                // Spread evenly over the arrival time, also when there are fewer players than drivers.
                Driver driver(port, source, (count + i) / kDrivers,
                              start + kArrivalTime * i / std::max(count, kDrivers), tallies[i]);
                driver.runUntil(start + kArrivalTime + duration);
                // Once every driver of this process has stopped playing, so that the count adds nothing to the crowd.
                stopped.arrive_and_wait();
                driver.countMissingMoves();
            });
        }
    }
    Tally total;
    for (const Tally& tally : tallies) {
        total.latencies.insert(total.latencies.end(), tally.latencies.begin(), tally.latencies.end());
        total.lateness.insert(total.lateness.end(), tally.lateness.begin(), tally.lateness.end());
        total.replies.insert(total.replies.end(), tally.replies.begin(), tally.replies.end());
        total.failures += tally.failures;
        total.gamesFinished += tally.gamesFinished;
        total.playing += tally.playing;
        total.movesMissing += tally.movesMissing;
    }
    return total;
}

void writeAll(int file, const void* data, std::size_t size) {
    for (const char* bytes = static_cast<const char*>(data); size > 0;) {
        const auto written = write(file, bytes, size);
        if (written <= 0)
            throw std::runtime_error("a driver could not report");
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void readAll(int file, void* data, std::size_t size) {
    for (char* bytes = static_cast<char*>(data); size > 0;) {
        const auto got = read(file, bytes, size);
        if (got <= 0)
            throw std::runtime_error("a driver ended without reporting");
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
}

/// Each process holds a share of the connections, from an address of its own, and hands its tally back through a
/// pipe.
Tally runInProcesses(std::uint16_t port, int count, std::chrono::seconds duration, int processes) {
    constexpr std::uint32_t kFirstSource = 0x7F000002;
    const auto start = Clock::now() + 2s;
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < processes; ++i) {
        int ends[2];
        if (pipe(ends) != 0)
            throw std::runtime_error("no pipe for a driver");
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            Tally tally = runShare(port, kFirstSource + static_cast<std::uint32_t>(i),
                                   count * (i + 1) / processes - count * i / processes, duration, start);
            const std::array header{tally.failures, tally.gamesFinished, tally.playing, tally.movesMissing};
            writeAll(ends[1], header.data(), sizeof header);
            for (const std::vector<double>* samples : {&tally.latencies, &tally.lateness, &tally.replies}) {
                const std::size_t size = samples->size();
                writeAll(ends[1], &size, sizeof size);
                writeAll(ends[1], samples->data(), size * sizeof(double));
            }
            _exit(EXIT_SUCCESS);
        }
        close(ends[1]);
        if (child < 0)
            throw std::runtime_error("cannot start a driver");
        children.emplace_back(child, ends[0]);
    }
    Tally total;
    for (const auto& [child, file] : children) {
        std::array<int, 4> header{};
        readAll(file, header.data(), sizeof header);
        for (std::vector<double>* samples : {&total.latencies, &total.lateness, &total.replies}) {
            std::size_t size = 0;
            readAll(file, &size, sizeof size);
            const std::size_t before = samples->size();
            samples->resize(before + size);
            readAll(file, samples->data() + before, size * sizeof(double));
        }
        close(file);
        waitpid(child, nullptr, 0);
        total.failures += header[0];
        total.gamesFinished += header[1];
        total.playing += header[2];
        total.movesMissing += header[3];
    }
    return total;
}

/// The processor time that this process and its drivers took, in seconds.
double processorSeconds() {
    double seconds = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    }
    return seconds;
}

/// Prints requests, failures, games finished, players in a game at the end, median, p99 and worst latency, the
/// acknowledged moves that are missing at the end, the p99 of how late the drivers sent a request and of how long its
/// reply then took, and the processor seconds that the drivers took.
void runCrowd(std::uint16_t port, int count, std::chrono::seconds duration, int processes) {
    Tally total = processes == 1 ? runShare(port, 0x7F000001, count, duration, Clock::now() + 1s)
                                 : runInProcesses(port, count, duration, processes);
    std::cout << total.latencies.size() << ' ' << total.failures << ' ' << total.gamesFinished << ' ' << total.playing;
    for (const std::size_t percent : {50, 99, 100})
        std::cout << ' ' << percentile(total.latencies, percent);
    std::cout << ' ' << total.movesMissing << ' ' << percentile(total.lateness, 99) << ' '
              << percentile(total.replies, 99) << ' ' << processorSeconds() << '\n';
}

} // namespace

int main(int argc, char** argv) try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto is = [&](std::string_view command, std::size_t size) {
        return arguments.size() == size && arguments[0] == command;
    };
    const auto port = [&] { return static_cast<std::uint16_t>(std::stoi(arguments[1])); };
    if (is("fill", 3))
        fillAccounts(arguments[1], std::stoi(arguments[2]));
    else if (is("fill-championship", 3))
        fillChampionship(arguments[1], std::stoi(arguments[2]));
    else if (is("rankings", 4))
        pollBesideRankings(port(), std::stoi(arguments[2]), std::chrono::seconds(std::stoi(arguments[3])));
    else if (is("ladders", 2))
        timeLadders(port());
    else if (is("poll", 2))
        printPoll(port());
    else if (is("log", 5))
        watchLog(port(), arguments[2], std::stoi(arguments[3]), std::chrono::seconds(std::stoi(arguments[4])));
    else if (is("crowd", 4) || is("crowd", 5))
        runCrowd(port(), std::stoi(arguments[2]), std::chrono::seconds(std::stoi(arguments[3])),
                 arguments.size() == 5 ? std::stoi(arguments[4]) : 1);
    else
        throw std::runtime_error("usage: fill DB ACCOUNTS | fill-championship DB ENTRANTS | ladders PORT | poll PORT |"
                                 " rankings PORT FETCHERS SECONDS | log PORT DB PLAYERS SECONDS |"
                                 " crowd PORT PLAYERS SECONDS [PROCESSES]");
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "briscola-server-bench: " << error.what() << '\n';
    return EXIT_FAILURE;
}
