#include "tests/server/Processes.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace briscola::players {

using namespace std::chrono_literals;

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kSignalled = 128;
constexpr int kNotStarted = 127;
constexpr auto kPatience = 120s;

constexpr std::uint16_t kPostgresPort = 5432;

/// One that nobody uses at the moment, which is as much as can be known before the cluster takes it.
std::uint16_t freePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    const bool found = bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(probe);
    if (!found)
        throw std::runtime_error("no free port for PostgreSQL");
    return ntohs(address.sin_port);
}

struct ProcessStatus {
    char state = 0;
    pid_t parent = 0;
};

/// What /proc says of `process`; no state when it has gone.
ProcessStatus statusOf(pid_t process) {
    const std::string stat =
        (std::ostringstream() << std::ifstream("/proc/" + std::to_string(process) + "/stat").rdbuf()).str();
    // "pid (name) state ppid ...", where the name may hold anything but the last ")".
    ProcessStatus status;
    std::istringstream(stat.substr(std::min(stat.rfind(')') + 1, stat.size()))) >> status.state >> status.parent;
    return status;
}

/// Neither gone nor a zombie waiting to be reaped.
bool isRunning(pid_t process) {
    const char state = statusOf(process).state;
    return state != 0 && state != 'Z' && state != 'X';
}

bool isRoot() {
    return geteuid() == 0;
}

[[noreturn]] void becomeChild(char* const* arguments, int output, Process::User user) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (user == Process::User::Unprivileged && isRoot() &&
        (chdir("/") != 0 || setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(kNotStarted);
    // After the change of user, which would clear it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execv(arguments[0], arguments);
    _exit(kNotStarted);
}

std::vector<std::string> serverCommand(const std::string& db, const std::vector<std::string>& options) {
    std::vector<std::string> command{SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db", db};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

} // namespace

Process::Process(std::vector<std::string> command, User user) {
    std::vector<char*> arguments(command.size() + 1);
    for (std::size_t i = 0; i < command.size(); ++i)
        arguments[i] = command[i].data();
    const int output = open((_directory / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    _pid = fork();
    if (_pid == 0)
        becomeChild(arguments.data(), output, user);
    close(output);
    if (_pid < 0)
        throw std::runtime_error("cannot start " + command.front());
}

Process::~Process() {
    signal(SIGKILL);
    wait();
}

std::string Process::output() const {
    return (std::ostringstream() << std::ifstream(_directory / "output").rdbuf()).str();
}

void Process::awaitOutput(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (output().find(text) == std::string::npos) {
        if (reap(WNOHANG) || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the process never said \"" + text + "\", only: " + output());
        std::this_thread::sleep_for(10ms);
    }
}

void Process::signal(int number) const {
    if (_pid > 0)
        kill(_pid, number);
}

int Process::wait() {
    reap(0);
    return WIFEXITED(_status) ? WEXITSTATUS(_status) : kSignalled + WTERMSIG(_status);
}

bool Process::reap(int options) {
    if (_pid > 0 && waitpid(_pid, &_status, options) == _pid)
        _pid = 0;
    return _pid == 0;
}

void handOver(const std::string& path) {
    if (isRoot() && chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand " + path + " over");
}

ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& options, User user)
    : Process(serverCommand(db, options), user) {}

std::uint16_t ServerProcess::port() {
    const std::string announcement = "listening on http://127.0.0.1:";
    awaitOutput("/briscola/\n");
    const std::string text = output();
    return static_cast<std::uint16_t>(std::stoi(text.substr(text.find(announcement) + announcement.size())));
}

Postgres::Postgres(Network network)
    : _port(network == Network::Loopback ? freePort() : kPostgresPort), _command(makeCluster(network)) {
    restart();
}

Postgres::~Postgres() {
    if (_process) {
        signalAll(SIGCONT);
        _process->signal(SIGQUIT);
        _process->wait();
    }
}

void Postgres::signalAll(int number) const {
    for (const pid_t process : processes())
        kill(process, number);
}

void Postgres::crash() {
    // Stopped first, so that none of them sees another go and reacts.
    const std::vector<pid_t> all = processes();
    for (const pid_t process : all)
        kill(process, SIGSTOP);
    for (const pid_t process : all)
        kill(process, SIGKILL);
    _process->wait();
    _process.reset();
    // The children are not ours to reap.
    for (const pid_t process : all) {
        while (isRunning(process))
            std::this_thread::sleep_for(10ms);
    }
}

void Postgres::restart() {
    _process.reset();
    _process.emplace(_command, Process::User::Unprivileged);
    _process->awaitOutput("ready to accept connections");
}

bool Postgres::killOneSession() const {
    for (const pid_t process : processes()) {
        // A session names its user first, where the postmaster's own helpers name what they do.
        std::string command;
        std::getline(std::ifstream("/proc/" + std::to_string(process) + "/cmdline"), command);
        if (command.starts_with("postgres: briscola ") && kill(process, SIGKILL) == 0)
            return true;
    }
    return false;
}

/// The postmaster first, then its children.
std::vector<pid_t> Postgres::processes() const {
    std::vector<pid_t> found;
    if (!_process || _process->pid() <= 0)
        return found;
    found.push_back(_process->pid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const pid_t process = std::atoi(entry.path().filename().c_str());
        if (process > 0 && statusOf(process).parent == found.front())
            found.push_back(process);
    }
    return found;
}

std::string Postgres::url() const {
    return "postgresql://briscola@/postgres?host=" + socketDirectory() + "&port=" + std::to_string(_port);
}

/// Answers the command that serves the new cluster.
std::vector<std::string> Postgres::makeCluster(Network network) const {
    const std::string programs = POSTGRES_PROGRAMS;
    const std::string data = _directory / "data";
    handOver(_directory / "");
    Process initdb({programs + "/initdb", "--pgdata", data, "--username=briscola", "--auth=trust", "--encoding=UTF8",
                    "--no-locale", "--no-sync"},
                   Process::User::Unprivileged);
    if (initdb.wait() != 0)
        throw std::runtime_error("initdb failed; is PostgreSQL installed? " + initdb.output());
    return {programs + "/postgres",
            "-D",
            data,
            "-k",
            socketDirectory(),
            "-p",
            std::to_string(_port),
            network == Network::Loopback ? "--listen_addresses=127.0.0.1" : "--listen_addresses=",
            "--fsync=off"};
}

} // namespace briscola::players
