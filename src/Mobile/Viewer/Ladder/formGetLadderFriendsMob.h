#pragma once

#include "Mobile/Viewer/Ladder/LadderScreen.h"

namespace briscola {

class HitVotiRicevutiMob;

/// The ladder among the player's friends, with the votes that each has received. Without a friend list it asks for
/// nothing and stays empty. "Tutti" dispatches LADDER_ALL_MOB.
class formGetLadderFriendsMob : public LadderScreen {
public:
    /// Builds the screen into `container`. The ladder is not asked for before `refreshGrid`.
    explicit formGetLadderFriendsMob(Ptr<Sprite> container);

    void renderobject(bool show) override;
    /// The first time that the friend list is not there yet, waits a moment for it.
    void refreshGrid() override;
    void onStage_OrientationChange() override;

private:
    ServerRequest requestFor(const LadderView& view) const override;
    LadderRows readRows(const Variables& reply) const override;
    void onMouseCellClick(const GridRow& row, std::size_t column) override;
    /// The reload button: the only way to fetch a cached view again.
    void MyPositionEvent() { refreshGridlocal(true); }
    void refreshGridlocal(bool reload);
    void waitForFriendList();

    Ptr<HitVotiRicevutiMob> _sprHitVotiRicevuti;
    bool _caricataLaPrimaVolta = false;
    Timer _timerFriendlist;
};

} // namespace briscola
