#pragma once

#include "Viewer/EndScreen.h"

namespace briscola {

/// The end screen of a game of 2 vs 2.
class sprpartitaterminata2v2_v2 : public EndScreen {
public:
    /// The names are in the order of play, from the own seat on.
    sprpartitaterminata2v2_v2(const GameResult& result, const std::string& ownName, const std::string& nextName,
                              const std::string& partnerName, const std::string& previousName);

private:
    void _mettiCoppia(const Rect& row, const std::string& firstLine, const std::string& secondLine);
};

} // namespace briscola
