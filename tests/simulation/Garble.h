#pragma once

#include "Dice.h"

#include <string>

namespace briscola::simulation {

/// `body` with one kind of damage: to its bytes or, if it holds variables, to one of them.
std::string garbled(std::string body, Dice& dice);

} // namespace briscola::simulation
