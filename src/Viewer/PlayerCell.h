#pragma once

#include "Platform/Controls/CellRenderer.h"

namespace briscola {

/// What the cells of the ladders and of the votes list have in common.
class PlayerCell : public CellRenderer {
public:
    static constexpr double kRowHeight = 80;

    PlayerCell(double width, double height, const TextFormat& format);

protected:
    /// The picture's place stays blank unless it has a web address.
    void drawPlayer(const Value& picture, const Value& playerName);
    /// In its shortest decimal form; empty when it is no number.
    static std::string voteText(const Value& vote);
};

} // namespace briscola
