#pragma once

#include "FaultyNetwork.h"

namespace briscola::simulation {

/// The other players. They come to the tables that the app asks for, before it or after it, and while they are unruly
/// they also stall, vanish, abandon and claim wins.
class Crowd : public Object {
public:
    Crowd(Scene& scene, FaultyNetwork& network);

    /// Lets everybody decide what to do next; for about once a second.
    void mingle();
    /// Everybody leaves. Whoever comes afterwards plays to the end.
    void reform();

private:
    using Player = players::ScriptedPlayer;

    void sitDownFirst(const test::SentRequest& request);
    void fillTheAppsTable();
    void send(const server::Terms& terms);
    Player& idlePlayer();
    void misbehave(Player& player);
    std::optional<server::Game> gameOfTheApp() const;

    Scene& _scene;
    std::vector<Player*> _players;
    /// A player is up to something once in so many turns; 0 for never.
    int _mischiefOdds;
};

} // namespace briscola::simulation
