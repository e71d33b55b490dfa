/*
 * Runs a game server on a clock that is a plain variable and seats scripted players at it. The
 * server and the HTTP players read that same variable, so moving it moves time for both. Players
 * are made in-process unless overHttp() ran first. A table is filled by making accounts, letting
 * each ask for a match and then stepping them in turn.
 */
#include "tests/server/ServerFixture.h"

namespace briscola::players {

ServerFixture::ServerFixture(server::Options options) : server([this] { return now; }, std::move(options)) {
    setClock("2027-03-01 10:00:00");
}

void ServerFixture::setClock(const std::string& moment) {
    now = server::parseLocalText(moment).value_or(server::Time());
}

void ServerFixture::overHttp() {
    _http.emplace("127.0.0.1", 0);
    _http->start(1, server.transport());
}

ScriptedPlayer ServerFixture::account(const std::string& name) {
    if (!_http)
        return server.account(name, Pace::instant());
    ScriptedPlayer player(
        httpTransport(_http->port()), [this] { return now; }, Pace::instant());
    player.signIn(name);
    return player;
}

Players ServerFixture::accounts(int count) {
    Players players;
    for (int number = 1; number <= count; ++number)
        players.push_back(account("Player " + std::to_string(number)));
    return players;
}

Players ServerFixture::fullTable(int seats, int winScore) {
    Players players = accounts(seats);
    seatTogether(players, winScore);
    return players;
}

void ServerFixture::wait(Players& players, std::chrono::seconds time) {
    // The end is fixed before the clock moves: 90s makes 90 rounds, and zero makes none.
    for (const auto end = now + time; now < end;) {
        now += 1s;
        for (ScriptedPlayer& player : players) {
            player.stalling = true;
            player.step();
            player.stalling = false;
        }
    }
}

void stepUntil(std::span<ScriptedPlayer> players, const std::function<bool()>& reached) {
    constexpr int kMaxRounds = 2000;
    for (int round = 0; round < kMaxRounds; ++round) {
        for (ScriptedPlayer& player : players) {
            // Asked before each single step, so nobody moves once the goal is met. An empty span
            // never asks and ends in the throw.
            if (reached())
                return;
            player.step();
        }
    }
    throw std::runtime_error("the players got stuck");
}

void playOut(std::span<ScriptedPlayer> players) {
    stepUntil(players, [&] { return std::ranges::all_of(players, &ScriptedPlayer::over); });
}

void seatTogether(std::span<ScriptedPlayer> players, int winScore) {
    // All ask before anyone steps, or the early ones would not yet see a full table.
    for (ScriptedPlayer& player : players)
        ASSERT_TRUE(player.quickMatch(static_cast<int>(players.size()), winScore));
    for (ScriptedPlayer& player : players) {
        player.step();
        ASSERT_EQ(player.phase(), ScriptedPlayer::Phase::Playing);
    }
}

} // namespace briscola::players
