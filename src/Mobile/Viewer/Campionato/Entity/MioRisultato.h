#pragma once

#include "Platform/Clock.h"

namespace briscola {

/// The player's result in one past championship.
struct MioRisultato {
    Date startdate;
    int position = 0;
    int punti = 0;

    /// The start day as the number yyyymmdd.
    int startdateNum() const { return (startdate.year * 100 + startdate.month) * 100 + startdate.day; }
};

} // namespace briscola
