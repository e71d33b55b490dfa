#pragma once

#include "Coverage.h"

#include <string>

namespace briscola::simulation {

struct Outcome {
    /// Empty when every promise was kept.
    std::string failure;
    /// Of all that happened.
    std::size_t digest = 0;
    Sights sights;
    int resultsCompared = 0;
};

/// One life of the app and the server: minutes of faults and aimless use, then calm, the way home and one more game.
/// The seed decides everything. With `narrate`, each event is printed.
Outcome run(unsigned seed, bool narrate);

} // namespace briscola::simulation
