#pragma once

#include "support/world/World.h"

namespace briscola::test {

/// Adds accounts "Giocatore 1" to "Giocatore `count`", who stand in that order above a newcomer on every ladder of the
/// moment, and gives their ids.
std::vector<std::string> fillLadders(World& world, int count);

} // namespace briscola::test
