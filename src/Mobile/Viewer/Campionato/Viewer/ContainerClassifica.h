#pragma once

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Display/Sprite.h"
#include "Utils/Palette.h"

#include <algorithm>

namespace briscola {

/// What scrolls in a championship list: a backdrop, wide enough for both orientations, with the rows as its children.
class ContainerClassifica : public Sprite {
public:
    explicit ContainerClassifica(double height) {
        drawBox({0, 0, std::max(mobSettings().stageW, mobSettings().stageH), height},
                {.fill = Fill{palette::kBackdropRed}});
    }

    double getH() const { return contentBounds().height; }
    static double getW() { return mobSettings().stageW; }
};

} // namespace briscola
