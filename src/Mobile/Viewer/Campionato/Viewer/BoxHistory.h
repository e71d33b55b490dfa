#pragma once

#include "Mobile/Viewer/Campionato/Entity/MioRisultato.h"
#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"

namespace briscola {

/// A row of the Palmares: start date, position and points.
class BoxHistory final : public ListRow {
public:
    explicit BoxHistory(const MioRisultato& result);

    /// Where the column of positions begins.
    static double positionLeft() { return getW() / 3 + 10; }

    void orientationChange() override;

private:
    MioRisultato _result;
};

} // namespace briscola
