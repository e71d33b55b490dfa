#pragma once

#include "Mobile/Viewer/Campionato/Entity/PlayerCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"

namespace briscola {

/// A row of a ranking: position, picture, name and points. The player's own is highlighted.
class BoxClassifica final : public ListRow {
public:
    explicit BoxClassifica(PlayerCampionato player);

    /// Where the column of names begins.
    static double nameLeft();

    const PlayerCampionato& player() const { return _player; }
    void orientationChange() override;

private:
    PlayerCampionato _player;
};

} // namespace briscola
