#include "server/handlers/Service.h"
#include "server/program/CommandLine.h"
#include "server/program/Log.h"
#include "server/storage/Database.h"
#include "server/transport/HttpServer.h"

#include <sys/resource.h>

#include <csignal>
#include <iostream>

namespace {

using namespace briscola::server;
using std::chrono::system_clock;

constexpr int kUsageStatus = 2;
// On PostgreSQL. Writers mostly wait: for round trips, which take longer when the machine is busy, and for each commit
// to reach the disk. At 10,000 players a crowd asks for some 1,400 writes a second, each of which holds its thread for
// about 10 ms when every core is busy: they need some 14 threads at once, and with fewer they queue in the process.
// Those that conflict run again in turn (see the database), so that more writers do not send more of them alone.
constexpr int kWritersPerThread = 8;
constexpr int kReadersPerThread = 3;

Log& serverLog() {
    static Log log([](const std::string& line) { std::cerr << "briscola-server: " + line + '\n'; });
    return log;
}

void logLine(const std::string& line) {
    serverLog().say(line);
}

Clock clockFrom(std::optional<Time> start) {
    const auto offset = start ? *start - system_clock::now() : system_clock::duration::zero();
    return [offset] { return system_clock::now() + offset; };
}

/// Every player holds a connection, and the usual soft limit is 1024.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Blocks the signals that stop the server, here and in every thread started later, so that they can be waited for.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void serve(CommandLine line) {
    const sigset_t stopSignals = blockStopSignals();
    std::signal(SIGPIPE, SIG_IGN);
    raiseDescriptorLimit();

    SystemRandom random;
    // Made after the port is known, but destroyed after the HTTP server has answered its last request.
    std::optional<Service> service;
    // Processes on one PostgreSQL database may all listen on one port. SQLite is for one process alone. The port is
    // bound here, for the public URL, but listened on only once the service is ready, so that no connection waits on a
    // process that cannot serve it yet.
    HttpServer http(line.host, line.port, {}, {.log = logLine}, engineOf(line.options.db) == Engine::Postgres);
    const std::string url = localUrl(line.host, http.port());
    if (line.options.publicUrl.empty())
        line.options.publicUrl = url;
    line.options.log = logLine;
    service.emplace(line.options, clockFrom(line.clockStart), random);

    std::vector<SlowLane> lanes;
    if (!service->database().takesOneWriter()) {
        // Contended writes wait for one another, mostly with no connection, so they have threads of their own: the
        // other writes never wait behind them for one.
        lanes.push_back({Service::contends, kWritersPerThread * line.threads});
    }
    lanes.push_back({Service::writes, service->database().takesOneWriter() ? 1 : kWritersPerThread * line.threads});
    // One thread builds the large replies, so that no poll of a game waits while one is built.
    lanes.push_back({Service::buildsSharedReply, 1});
    if (!service->database().takesOneWriter()) {
        // Every request waits for round trips to the database, and a thread that waits serves no other connection: so
        // they all leave the connections' threads.
        lanes.push_back({[](const HttpRequest&) { return true; }, kReadersPerThread * line.threads});
    }
    http.start(
        line.threads, [&](const HttpRequest& request) { return service->handle(request); }, lanes);
    std::cout << "briscola-server: listening on " << url << std::endl;

    const timespec second{.tv_sec = 1};
    while (sigtimedwait(&stopSignals, nullptr, &second) < 0) {
        service->housekeep();
        serverLog().tick();
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (line.help)
            std::cout << usage();
        else if (line.version)
            std::cout << "briscola-server " BRISCOLA_VERSION "\n";
        else
            serve(line);
        return EXIT_SUCCESS;
    } catch (const UsageError& error) {
        logLine(std::string(error.what()) + " (see --help)");
        return kUsageStatus;
    } catch (const StorageError& error) {
        logLine(std::string("cannot use the database: ") + error.what());
    } catch (const std::exception& error) {
        logLine(error.what());
    }
    return EXIT_FAILURE;
}
