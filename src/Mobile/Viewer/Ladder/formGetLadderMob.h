#pragma once

#include "Mobile/Viewer/Ladder/LadderScreen.h"

namespace briscola {

/// The ladder of all players, from the top or around the player's own position. "Amici" dispatches LADDER.
class formGetLadderMob : public LadderScreen {
public:
    /// Builds the screen into `container`, and asks for the player's own position in the general ladder.
    explicit formGetLadderMob(Ptr<Sprite> container);

private:
    ServerRequest requestFor(const LadderView& view) const override;
    LadderRows readRows(const Variables& reply) const override;
    void onMouseCellClick(const GridRow& row, std::size_t column) override;
    void MyPosition();

    /// Its label names the range that the next tap selects.
    Ptr<ButtonOption> MyScore;
};

} // namespace briscola
