#pragma once

#include "Viewer/PlayerCell.h"

namespace briscola {

/// The name cell of both ladders and the vote cell of the friends ladder. In any other column it draws nothing.
class MyRendererLadder : public PlayerCell {
public:
    using PlayerCell::PlayerCell;

private:
    void drawCell() override;
    void drawName();
    void drawVote();
};

} // namespace briscola
