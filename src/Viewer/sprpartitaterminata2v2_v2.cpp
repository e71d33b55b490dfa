/*
 * Fills the end screen of a team game with two rows, one for each pair, or with a single sentence
 * when the result has no standing. A row's first line carries a name and the pair's score, and its
 * second line the team mate's name.
 */
#include "Viewer/sprpartitaterminata2v2_v2.h"

#include "Locale/localization.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Utils/Utils.h"
#include "Viewer/ScoreText.h"

namespace briscola {

namespace {

constexpr double kSentenceMargin = 10;
constexpr double kLineGap = 10;

} // namespace

sprpartitaterminata2v2_v2::sprpartitaterminata2v2_v2(const GameResult& result, const std::string& ownName,
                                                     const std::string& nextName, const std::string& partnerName,
                                                     const std::string& previousName)
    : EndScreen(MobLocalization::L_TORNA_AL_MENU) {
    if (!result.hasStanding()) {
        _mettiFrase(localization::L_VitTavGiaDich, kSentenceMargin);
        return;
    }
    const std::string label = std::string(result.ownOnTop() ? 7 : 6, ' ') + localization::L_Punteggio + ": ";
    const Rows rows = _mettiImmagini(result);
    // Partners sit opposite each other, so in the order of play the own seat pairs with the third,
    // and the second with the fourth.
    _mettiCoppia(rows.own, ownName + label + scoreText(result.own.handsWon, result.own.handPoints), partnerName);
    _mettiCoppia(rows.other, nextName + label + scoreText(result.other.handsWon, result.other.handPoints),
                 previousName);
}

void sprpartitaterminata2v2_v2::_mettiCoppia(const Rect& row, const std::string& firstLine,
                                             const std::string& secondLine) {
    // Kept free at the foot of the row, so that a long first line cannot use up the second one's
    // space.
    const double roomForSecond = kLineGap + Quorvali_TextField::lineHeight(Utils::getFontSizeMedium());
    const auto first = _mettiRiga(firstLine, row, row.y + row.height / 6, row.bottom() - roomForSecond, Align::Left);
    // Starts from where the first text really ends, so it moves down if that text takes more
    // lines.
    _mettiRiga(secondLine, row, first->textBottom() + kLineGap, row.bottom(), Align::Left);
}

} // namespace briscola
