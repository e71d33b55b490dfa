/*
 * Checks whether an event's fields fit together well enough to name one seat of a game.
 */
#include "Events/Tabevents.h"

#include "common/Rules.h"
#include "common/Text.h"

namespace briscola {

bool Tabevents::describesSeat() const {
    const int seat = toInt(toReal(gamepos));
    return toReal(gameid) >= 1 && isGameType(gametype) && numplayers == seatsOf(gametype) && seat >= 1 &&
           seat <= numplayers;
}

} // namespace briscola
