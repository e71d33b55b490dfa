#pragma once

#include "Dice.h"
#include "support/world/App.h"
#include "tests/support/players/TempDir.h"

#include <stdexcept>

namespace briscola::simulation {

using namespace std::chrono_literals;

/// A promise of the system that a run has seen broken.
struct Violation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the actors of one run share: the phone with the server behind it, the dice, and the journal.
class Scene {
public:
    /// With `narrate`, the journal is printed as it is written.
    Scene(unsigned seed, bool narrate);

    Dice dice;
    players::TempDir scratch;
    test::App app;
    /// The app has been started, for the first time or again.
    Signal<> launched;

    /// Starts the app afresh, on the same phone and profile.
    void launch();

    /// Writes one line into the journal.
    void note(const std::string& line);
    /// Of the whole journal: equal for equal runs.
    std::size_t digest() const { return _digest; }

private:
    LaunchOptions _phone;
    bool _narrate;
    std::size_t _digest = 0;
};

/// The texts on the screen, for the journal.
std::string screenText();

} // namespace briscola::simulation
