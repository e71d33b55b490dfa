/*
 * Chooses a cell's drawing by column number, so any column but 0 shows the vote on a coloured box.
 */
#include "Viewer/HitRendererVotiRicevuti.h"

#include "Utils/PubSettings.h"

namespace briscola {

void HitRendererVotiRicevuti::drawCell() {
    if (listData().column == 0) {
        drawPlayer(data()[VoteRow::pic], data()[VoteRow::u_name]);
    } else {
        fillBox(PubSettings::colorVediVoti);
        addLabel(voteText(data()[VoteRow::vote]));
    }
}

} // namespace briscola
