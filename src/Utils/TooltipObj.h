#pragma once

#include "Platform/Display/Sprite.h"

#include <string_view>

namespace briscola {

/// The panel of a tooltip. It stands at the stage's origin and draws itself at `x`, `y`.
class TooltipObj : public Sprite {
public:
    TooltipObj(double width, double height, double x, double y, std::string_view html);
};

} // namespace briscola
