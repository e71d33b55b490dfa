#pragma once

#include "server/transport/HttpServer.h"
#include "tests/support/players/TestServer.h"

#include <gmock/gmock.h>

namespace briscola {

inline void PrintTo(const Value& value, std::ostream* out) {
    *out << value.text("(absent)");
}

} // namespace briscola

namespace briscola::players {

using namespace std::chrono_literals;
using server::GameState;
using Ending = ScriptedPlayer::Ending;
using Players = std::vector<ScriptedPlayer>;
using Row = std::vector<std::string>;

inline constexpr int kStartingPoints = 1300;

/// A server on virtual time, which starts on a Monday morning.
class ServerFixture : public testing::Test {
protected:
    explicit ServerFixture(server::Options options = {.db = ":memory:"});

    /// Sets the clock to a local "YYYY-MM-DD HH:MM:SS".
    void setClock(const std::string& moment);
    /// From now on the players made here reach the server over real HTTP on the loopback interface, still on the
    /// test's clock.
    void overHttp();
    ScriptedPlayer account(const std::string& name);
    Players accounts(int count);
    /// New accounts, seated in order at one table that they have seen full.
    Players fullTable(int seats, int winScore = 1);
    /// Lets time pass second by second, while the players keep in touch but play no card.
    void wait(Players& players, std::chrono::seconds time);
    int points(const Client& player) { return server.player(player.id()).points; }

    ScriptedPlayer::Moment now;
    TestServer server;

private:
    /// Declared after the server, so that it has answered its last request before the server goes.
    std::optional<server::HttpServer> _http;
};

/// Steps the players in turn until `reached`. Throws when that takes far longer than a game.
void stepUntil(std::span<ScriptedPlayer> players, const std::function<bool()>& reached);
void playOut(std::span<ScriptedPlayer> players);
/// Seats the players in order at one table, and steps them until they have seen it full.
void seatTogether(std::span<ScriptedPlayer> players, int winScore = 1);

} // namespace briscola::players
