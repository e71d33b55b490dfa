/*
 * Connects a device to a server in the same process. The device's requests pass through `depart`,
 * the server's `handle` and `arrive`, which share the cookie kept here, while scripted players
 * call `handle` directly. Server, players and device all follow the device's clock, on which a
 * timer that renews itself lets the players act.
 */
#include "support/world/World.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Utils/PubSettings.h"

#include <stdexcept>

namespace briscola::test {

namespace {

constexpr Millis kStepPeriod{100};

} // namespace

World::World(Device& device, server::Options options, unsigned seed)
    : _device(device), _options(std::move(options)), _seed(seed) {
    restartServer();
    // The handler looks up `_server` at each call, so it still works after `restartServer`.
    _device.network.server = [this](const SentRequest& request) { return answer(request.http); };
    stepPlayers();
}

World::~World() {
    // The device may outlive this world, and the handler it holds refers to `this`. That of a
    // fresh network takes its place.
    _device.network.server = ScriptedNetwork(_device.clock).server;
}

void World::restartServer() {
    // Destroyed first, so that two servers never have the same database open.
    _server.reset();
    // Another seed each time, or the server would hand out the same ids again.
    _server = std::make_unique<players::TestServer>(serverClock(), _options, _seed++);
}

void World::restartDevice(LaunchOptions options) {
    _device.restart(std::move(options));
    _cookie.clear();
    stepPlayers();
}

players::ScriptedPlayer& World::addAccount(const std::string& name, players::Pace pace) {
    players::ScriptedPlayer& player = addPlayer(pace);
    player.signIn(name);
    return player;
}

players::ScriptedPlayer& World::addGuest(players::Pace pace) {
    players::ScriptedPlayer& player = addPlayer(pace);
    player.signInAsGuest();
    return player;
}

HttpResponse World::answer(const HttpRequest& request) {
    const auto departed = depart(request);
    return departed ? arrive(_server->handle(*departed)) : HttpResponse{.error = "unknown host"};
}

std::optional<server::HttpRequest> World::depart(const HttpRequest& request) const {
    const std::string& base = MobSettingsConfig::serverAddress();
    if (!request.url.starts_with(base))
        return std::nullopt;
    // A body makes it a POST, even an empty one. The part of the address after the base is kept
    // and put behind the server's own base path.
    return server::HttpRequest{.method = request.body ? "POST" : "GET",
                               .target = std::string(server::kBasePath) + request.url.substr(base.size()),
                               .body = request.body.value_or(""),
                               .cookie = _cookie,
                               .authorization = request.bearerToken.empty() ? "" : "Bearer " + request.bearerToken};
}

HttpResponse World::arrive(server::HttpResponse response) {
    if (!response.setCookie.empty())
        _cookie = response.setCookie.substr(0, response.setCookie.find(';'));
    return {response.status, std::move(response.body)};
}

void World::signInDevice(const std::string& name) {
    players::ScriptedPlayer& account = _deviceAccount.emplace(_server->account(name));
    MobSettings::setupPubSettings(account.userRecord().variables);
    pubSettings().pid = account.id();
    // With this cookie the app's own requests count as those of the account signed in here.
    _cookie = account.cookie();
}

Tabevents World::seatDevice(int seats, int winScore) {
    if (!_deviceAccount || !_deviceAccount->quickMatch(seats, winScore))
        throw std::runtime_error("the device got no seat");
    return {Tabevents::JOIN_GAME,
            "",
            seats,
            seats / 2,
            std::to_string(_deviceAccount->gameId()),
            std::to_string(_deviceAccount->seat())};
}

server::Clock World::serverClock() const {
    // Captures the clock by reference, so the server sees each advance.
    return [&clock = _device.clock] { return clock.now(); };
}

players::ScriptedPlayer& World::addPlayer(players::Pace pace) {
    const auto transport = [this](const server::HttpRequest& request) { return _server->handle(request); };
    // A list never moves its elements, so references handed out earlier stay valid as players are
    // added.
    return _players.emplace_back(transport, serverClock(), pace);
}

void World::stepPlayers() {
    // Ends a step still pending, so that a call from `restartDevice` does not start a second chain
    // beside the first.
    _steps.endCallbacks();
    _steps.after(kStepPeriod, [this] {
        for (players::ScriptedPlayer& player : _players)
            player.step();
        stepPlayers();
    });
}

} // namespace briscola::test
