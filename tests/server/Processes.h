#pragma once

#include "tests/support/players/TempDir.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace briscola::players {

/// A child process, which outlives neither this object nor the test program.
class Process {
public:
    /// `Unprivileged` runs the child as "nobody" when the tests run as root.
    enum class User { Same, Unprivileged };

    explicit Process(std::vector<std::string> command, User user = User::Same);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// What it has written to its standard output and error so far.
    std::string output() const;
    /// Throws when `text` does not appear in the output before the process ends.
    void awaitOutput(const std::string& text);
    void signal(int number) const;
    /// The exit status, or 128 plus the signal that ended it.
    int wait();
    pid_t pid() const { return _pid; }

private:
    bool reap(int options);

    TempDir _directory;
    pid_t _pid = 0;
    int _status = 0;
};

/// Gives `path` to the user of `Process::User::Unprivileged` when the tests run as root.
void handOver(const std::string& path);

/// The real program, on a free port of the loopback interface.
class ServerProcess : public Process {
public:
    explicit ServerProcess(const std::string& db, const std::vector<std::string>& options = {}, User user = User::Same);

    /// Waits until it listens.
    std::uint16_t port();
};

/// A private PostgreSQL cluster, reached through a socket in its own directory and, if asked, on a free port of the
/// loopback interface.
class Postgres {
public:
    enum class Network { None, Loopback };

    explicit Postgres(Network network = Network::None);
    ~Postgres();

    std::string url() const;
    /// The directory of its socket.
    std::string socketDirectory() const { return _directory / ""; }
    std::uint16_t port() const { return _port; }

    /// Sends `number` to the postmaster and to every process that it has started, such as SIGSTOP or SIGCONT.
    void signalAll(int number) const;
    /// Ends the postmaster and all its children at once with SIGKILL, as the out-of-memory killer may, before any of
    /// them can tidy up.
    void crash();
    /// Starts it again on the same data, after a crash: it recovers from its log before it accepts connections.
    void restart();
    /// Kills one of the sessions that serve its clients with SIGKILL, as the out-of-memory killer may: the postmaster
    /// then ends all the others, recovers from the log and goes on, its start time unchanged. Answers whether there was
    /// one to kill.
    bool killOneSession() const;

private:
    std::vector<std::string> makeCluster(Network network) const;
    std::vector<pid_t> processes() const;

    TempDir _directory;
    std::uint16_t _port;
    std::vector<std::string> _command;
    std::optional<Process> _process;
};

} // namespace briscola::players
