#pragma once

#include "Platform/Display/Sprite.h"

namespace briscola {

class DataGrid;
struct Reply;

/// The popup that lists the votes which other players gave the player. It is built for the stage size of the moment and
/// reads its list once; it never lays itself out or asks again.
class HitVotiRicevutiMob : public Sprite {
public:
    static constexpr double kNotRead = -1;

    HitVotiRicevutiMob();

    /// The average vote; NaN for an empty list.
    double avg_voti = kNotRead;
    // Of the panel, without the title that straddles its top edge.
    const int myw = widthForStage();
    const int myh = heightForStage();

    static int widthForStage();
    static int heightForStage();

    /// Scales and moves the popup as a whole, title included, so that it covers `area`.
    void stretchOver(const Rect& area);

private:
    void _mettiPannello();
    void _mettiGrid();
    void _mettiChiudi();
    void onDataLoad(const Reply& reply);

    Ptr<DataGrid> _grid;
    Ptr<DisplayObject> _spinner;
};

} // namespace briscola
