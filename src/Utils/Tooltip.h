#pragma once

#include "Platform/Display/Sprite.h"

#include <string_view>

/// Hover tooltips, filed under the name of their target: targets of one name share the latest panel.
namespace briscola::Tooltip {

/// For `x`: the target's own. For `y`: a little below the target.
inline constexpr int kByTarget = -999999;
inline constexpr int kDefaultWidth = 150;
inline constexpr int kDefaultHeight = 70;

/// Starts an empty registry. Until this is called no tooltip shows.
void initialize(Sprite& stage);

/// `x` and `y` are on the stage. A panel of the default size grows for a long text.
void RegistraTooltip(DisplayObject& target, std::string_view html, int x = kByTarget, int y = kByTarget,
                     int width = kDefaultWidth, int height = kDefaultHeight);
/// Does nothing for a target that has no tooltip.
void DeRegistraTooltip(DisplayObject& target);

} // namespace briscola::Tooltip
