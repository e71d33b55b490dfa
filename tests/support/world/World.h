#pragma once

#include "Events/Tabevents.h"
#include "support/device/Device.h"
#include "tests/support/players/TestServer.h"

#include <list>

namespace briscola::test {

/// What lies beyond a device: the real server, in this process and on the device's clock, and scripted players who
/// play on as that clock advances. The server answers every request for which the device's network has no script.
class World {
public:
    explicit World(Device& device, server::Options options = {.db = ":memory:"}, unsigned seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    players::TestServer& server() { return *_server; }
    /// Only a database in a file survives this.
    void restartServer();
    /// A fresh run of the app on the same profile. It has lost its cookie, as a real one has.
    void restartDevice(LaunchOptions options = {});

    players::ScriptedPlayer& addAccount(const std::string& name, players::Pace pace = {});
    players::ScriptedPlayer& addGuest(players::Pace pace = {});
    void removePlayers() { _players.clear(); }

    /// What the server answers to a request of the device, whose cookie it keeps.
    HttpResponse answer(const HttpRequest& request);
    // Its two ends, for a network that takes its time between them: the cookie is read when a request leaves, and
    // kept when a reply arrives. There is nothing to send for an address that is not the server's.
    std::optional<server::HttpRequest> depart(const HttpRequest& request) const;
    HttpResponse arrive(server::HttpResponse response);

    /// For testing a screen without the start screen: signs the device in to a new account and applies its user record.
    void signInDevice(const std::string& name = "Anna Rossi");
    /// For testing a table without the home screen: takes a seat for the signed-in device.
    Tabevents seatDevice(int seats, int winScore = 1);

private:
    server::Clock serverClock() const;
    players::ScriptedPlayer& addPlayer(players::Pace pace);
    void stepPlayers();

    Device& _device;
    server::Options _options;
    unsigned _seed;
    std::unique_ptr<players::TestServer> _server;
    std::list<players::ScriptedPlayer> _players;
    /// Stands in for the app's own sign-in and quick match.
    std::optional<players::ScriptedPlayer> _deviceAccount;
    std::string _cookie;
    Object _steps;
};

} // namespace briscola::test
