/*
 * Builds the name of a view's server query, such as "GetLadderWMypos" for a week around the
 * player's own position; LadderScreen also uses it as cache key, so different views need different
 * names.
 */
#include "Mobile/Viewer/Ladder/LadderView.h"

namespace briscola {

namespace {

std::string queryOf(LadderPeriod period) {
    switch (period) {
    case LadderPeriod::Month:
        return "GetLadderM";
    case LadderPeriod::Week:
        return "GetLadderW";
    case LadderPeriod::Overall:
        break;
    }
    return "GetLadderY";
}

} // namespace

std::string LadderView::query() const {
    return queryOf(classificaattuale) + (miapos ? "Mypos" : "");
}

} // namespace briscola
