#pragma once

#include <string>

namespace briscola {

/// The running weekly championship. Its screens share one record by handle; only `isTerminato` ever changes.
struct Campionato {
    const double idCamp = 0;
    /// Both as `Utils::dateParser` reads them.
    const std::string startdate;
    const std::string endDate;
    /// The playing days, joined by ":".
    const std::string days;
    /// Each opens a daily window of one hour.
    const int starthour1 = 0;
    const int starthour2 = 0;
    const int numgamesmax = 0;
    const int numgamesmaxplayer = 0;
    /// What championship points are multiplied by for the general ladder.
    const int pointsfactor = 0;
    bool isTerminato = false;
};

} // namespace briscola
