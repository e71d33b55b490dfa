#pragma once

namespace briscola {

/// The fields of a row of the Palmares reply, by position.
enum class E_RIGA_CAMP_HISTORY {
    E_START_DATE = 0,
    E_POSITION = 1,
    E_POINTS = 2,
};

} // namespace briscola
