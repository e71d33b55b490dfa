#pragma once

#include "FaultyNetwork.h"

namespace briscola::simulation {

/// Watches the app's tables, and throws a `Violation` when there are two, when a result differs from the server's, or
/// when a result or a glove counts twice.
class Referee : public Object {
public:
    Referee(Scene& scene, FaultyNetwork& network);

    /// To be called after everything that the player does, and as time passes.
    void watch();

    /// End screens that were found to agree with the server.
    int resultsCompared() const { return _resultsCompared; }

private:
    struct Table {
        Lifetime lifetime;
        server::GameId game = 0;
        server::PlayerId player;
        int pointsBefore = 0;
        /// What the game has added to the app's points, from its end screen on.
        std::optional<int> gain;
    };

    void judgeEndScreen();
    void judgePoints() const;
    void watchPayments(const test::SentRequest& request);
    void watchCharges(const test::SentRequest& request);
    int gainSoFar() const;
    [[noreturn]] void object(const std::string& what) const;

    Scene& _scene;
    /// A garbled reply can say anything, so there is nothing to compare the app's view with.
    bool _comparesResults;
    std::optional<Table> _table;
    /// A table may open and be won between two looks.
    int _pointsLastSeen = 0;
    int _resultsCompared = 0;
    /// Requests for a quick match that no payment has followed yet.
    int _unpaidRequests = 0;
    /// The server has been asked for a quick match since it last took a glove of the app's.
    bool _chargeDue = false;
    std::int64_t _glovesSpent = 0;
};

} // namespace briscola::simulation
