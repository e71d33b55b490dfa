#include "Events/Tabevents.h"

#include "common/Text.h"

namespace briscola {

bool Tabevents::describesSeat() const {
    const int seat = toInt(toReal(gamepos));
    return toReal(gameid) >= 1 && (gametype == 1 || gametype == 2) && numplayers == 2 * gametype && seat >= 1 &&
           seat <= numplayers;
}

} // namespace briscola
