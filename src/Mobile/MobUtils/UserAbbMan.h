#pragma once

namespace briscola {

/// A guest's daily limits on abandoned games and on cards played by the turn timer. The counts belong to the game
/// server's day and are kept on the device. Until that day is known, nothing is counted and nothing is refused.
class UserAbbMan {
public:
    static constexpr int maxAbbDay = 6;
    static constexpr int maxNumTimerGhostDay = 101;

    /// Asks the server for its day and listens for the app's exit. The object need not be kept.
    UserAbbMan();

    /// Whether a guest may start a quick match. Clears the counts of an earlier day.
    static bool checkGhostAbb();
    /// Counts an abandoned game on the current day, starting that day from zero when the counts saved last belong to
    /// another.
    static void updateGhostAbb();
    /// Counts a card played by the turn timer, on the current day as `updateGhostAbb` does.
    static void updateGhostTimer();
    /// Counts a guest's running game as abandoned, at most once a run.
    static void _applicationExitHandler();
};

} // namespace briscola
