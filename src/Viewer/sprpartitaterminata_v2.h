#pragma once

#include "Viewer/EndScreen.h"

namespace briscola {

/// The end screen of a game of 1 vs 1, championship games included.
class sprpartitaterminata_v2 : public EndScreen {
public:
    sprpartitaterminata_v2(const GameResult& result, const std::string& ownName, const std::string& opponentName,
                           bool campionato = false);
};

} // namespace briscola
