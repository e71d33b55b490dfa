#pragma once

#include <string>

namespace briscola {

enum class LadderPeriod { Overall, Month, Week };

/// What a ladder shows: a period, either from the top or around the player's own position.
struct LadderView {
    LadderPeriod classificaattuale = LadderPeriod::Overall;
    bool miapos = false;

    std::string query() const;

    bool operator==(const LadderView&) const = default;
};

} // namespace briscola
