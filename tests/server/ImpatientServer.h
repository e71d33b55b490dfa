#pragma once

#include "common/Text.h"
#include "server/storage/Database.h"
#include "tests/server/ServerFixture.h"

#include <mutex>
#include <set>

namespace briscola::players {

/// Short, so that a stalled database is found out quickly.
inline constexpr auto kShortPatience = 500ms;
/// Far more than that, the grace that a database is given to refuse on its own and the time that the outcome of a
/// COMMIT may be looked up for, and far less than a wait that nothing bounds.
inline constexpr auto kSoonEnough = 8s;

/// A server whose requests may take only `kShortPatience` over their database work, and whose log is kept. Its
/// chance is the system's, which any thread may ask.
class ImpatientServer {
public:
    /// `beforeStatement` is asked before each statement, as a fault injector is.
    explicit ImpatientServer(const std::string& db, server::Clock clock = std::chrono::system_clock::now,
                             decltype(server::Options::storageFault) beforeStatement = {})
        : service({.db = db,
                   .signUpsPerHour = 0,
                   .storagePatience = kShortPatience,
                   .log = [this](const std::string& line) { keep(line); },
                   .storageFault = std::move(beforeStatement)},
                  std::move(clock), _random) {}

    std::string log() const {
        const std::scoped_lock lock(_mutex);
        return _log;
    }

    Transport transport() {
        return [this](const server::HttpRequest& request) { return service.handle(request); };
    }

    ScriptedPlayer account() {
        ScriptedPlayer player(transport(), std::chrono::system_clock::now, Pace::instant());
        player.signIn("Player");
        return player;
    }

    /// Asks for an account named `name`, and answers the status and how long that took.
    std::pair<int, std::chrono::steady_clock::duration> signUp(std::string* id = nullptr,
                                                               const std::string& name = "Late") {
        const auto start = std::chrono::steady_clock::now();
        const Reply reply = Client(transport()).post("graph/login", Variables{{"name", name}}.encode());
        const std::string marker = "\"user_id\":\"";
        if (const auto at = reply.body.find(marker); id != nullptr && reply.ok() && at != std::string::npos)
            *id = split(reply.body.substr(at + marker.size()), '"').front();
        return {reply.status, std::chrono::steady_clock::now() - start};
    }

    std::set<std::string> accounts() { return column("SELECT id FROM players"); }
    std::set<std::string> names() { return column("SELECT name FROM players"); }

    std::string moves(std::int64_t game) {
        std::string moves;
        service.database().transact(server::Access::Read, [&](server::Transaction& sql) {
            moves = sql.row<std::string>("SELECT moves FROM hands WHERE game_id = ?", game).value_or("");
        });
        return moves;
    }

private:
    std::set<std::string> column(std::string_view query) {
        std::set<std::string> cells;
        service.database().transact(server::Access::Read, [&](server::Transaction& sql) {
            for (auto& cell : sql.rows<std::string>(query))
                cells.insert(std::move(cell));
        });
        return cells;
    }

    void keep(const std::string& line) {
        const std::scoped_lock lock(_mutex);
        _log += line + '\n';
    }

    server::SystemRandom _random;
    mutable std::mutex _mutex;
    std::string _log;

public:
    server::Service service;
};

} // namespace briscola::players
