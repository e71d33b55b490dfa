/*
 * Fills the end screen of a two-player game with one centred score line for each side, or with a
 * single sentence when the result has no standing. In this class the championship flag changes
 * just the label handed to the base class.
 */
#include "Viewer/sprpartitaterminata_v2.h"

#include "Locale/localization.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Viewer/ScoreText.h"

#include <numeric>

namespace briscola {

namespace {

constexpr double kSentenceMargin = 5;

// The sum starts at handsWon, so 2 hands with 70 and 65 points give 137. Its use here is the test
// for zero.
int total(const SideResult& side) {
    return std::accumulate(side.handPoints.begin(), side.handPoints.end(), side.handsWon);
}

/// A forfeit before the end of the first hand reads as one hand won.
std::string ownScore(const GameResult& result) {
    // With no hands won and no finished hand on either side, scoreText would print "0" for the
    // winner; this case prints "1" instead.
    const bool nothingPlayed = total(result.own) + total(result.other) == 0;
    return result.ownOnTop() && nothingPlayed ? "1" : scoreText(result.own.handsWon, result.own.handPoints);
}

} // namespace

sprpartitaterminata_v2::sprpartitaterminata_v2(const GameResult& result, const std::string& ownName,
                                               const std::string& opponentName, bool campionato)
    : EndScreen(campionato ? MobLocalization::L_TORNA_AL_MENU_CAMP : MobLocalization::L_TORNA_AL_MENU) {
    if (!result.hasStanding()) {
        _mettiFrase(localization::L_UnGiocAbbVittTav, kSentenceMargin);
        return;
    }
    const auto line = [this](const Rect& row, const std::string& text) {
        // The text starts a third of the way down: in a row at y 0 with height 90, at 30.
        _mettiRiga(text, row, row.y + row.height / 3, row.bottom(), Align::Center);
    };
    const Rows rows = _mettiImmagini(result);
    line(rows.own, ownName + "   " + localization::L_Punteggio + " : " + ownScore(result));
    line(rows.other, opponentName + "    " + localization::L_Punteggio + ": " +
                         scoreText(result.other.handsWon, result.other.handPoints));
}

} // namespace briscola
