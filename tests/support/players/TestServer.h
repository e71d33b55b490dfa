#pragma once

#include "server/handlers/Service.h"
#include "server/storage/Games.h"
#include "tests/support/players/ScriptedPlayer.h"

namespace briscola::players {

/// The real server in this process, on the test's clock and with seeded chance, and a look into its storage.
class TestServer {
public:
    explicit TestServer(server::Clock clock, server::Options options = {.db = ":memory:"}, unsigned seed = 1);

    /// Rigs deals.
    RiggedRandom random;

    server::HttpResponse handle(const server::HttpRequest& request) { return _service.handle(request); }
    /// Reaches this server, which must outlive it.
    Transport transport();
    server::Service& service() { return _service; }

    /// A player who is signed in to a new account, or as a guest.
    ScriptedPlayer account(const std::string& name, Pace pace = {});
    ScriptedPlayer guest(Pace pace = {});

    /// As stored: state, score and winner; points, gloves and daily counts. Both throw for an unknown id.
    server::Game game(server::GameId id);
    server::Player player(const server::PlayerId& id);
    /// The deck and the moves of one hand of a game. Throws for a hand that was not dealt.
    server::StoredHand hand(server::GameId id, int number);
    /// Changes a stored player, for example to hand out coins. Not for points, which only results change.
    void editPlayer(const server::PlayerId& id, const std::function<void(server::Player&)>& edit);
    /// The result of a query that gives one number.
    std::int64_t number(std::string_view query);
    /// Everything that is stored in SQLite, a line for each row: its table, then its columns.
    std::string snapshot();

    /// Makes the `nth` SQL statement from now fail, once; 1 is the next, and 0 takes the fault back.
    void failStatement(int nth) { _statementsToFault = nth; }
    /// Whether that statement is still to come.
    bool faultPending() const { return _statementsToFault > 0; }
    /// Runs before every SQL statement that the server sends, with its text, on the thread that sends it: so a test
    /// can stop a transaction where it chooses. Set it only while no request runs.
    std::function<void(std::string_view statement)> beforeStatement;

private:
    server::Options withFaults(server::Options options);

    server::Clock _clock;
    int _statementsToFault = 0;
    server::Service _service;
    std::string _snapshotQuery;
};

} // namespace briscola::players
