/*
 * Draws one past result as a row, from its own copy of that result, so a new stage size needs only
 * another orientationChange.
 */
#include "Mobile/Viewer/Campionato/Viewer/BoxHistory.h"

#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kCupOffset = 30;

} // namespace

BoxHistory::BoxHistory(const MioRisultato& result) : _result(result) {
    orientationChange();
}

void BoxHistory::orientationChange() {
    const Date& start = _result.startdate;
    _mettiBox(true);
    // Nothing is padded with zeros: day 5 and month 3 give "5-3-" before the year.
    _mettiTesto(std::to_string(start.day) + "-" + std::to_string(start.month) + "-" + std::to_string(start.year),
                Utils::getFontSizeMedium(), kPadding, positionLeft());
    _mettiPosizione(_result.position, positionLeft(), getW(), kCupOffset);
    _mettiPunti(_result.punti);
}

} // namespace briscola
