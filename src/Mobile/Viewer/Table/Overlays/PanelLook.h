#pragma once

#include "Platform/Display/Sprite.h"

/// The look of the green panels that open over the table.
namespace briscola::PanelLook {

inline constexpr Color kFill = 0x007920;
inline constexpr Color kOutline = 0x04571A;
inline constexpr double kVeilAlpha = 0.3;

/// In place of `panel`'s drawing.
void draw(Sprite& panel, double width, double height, double alpha = 1);
/// Centred on the top-right corner of a panel that is `width` wide.
void addClosePicture(Sprite& panel, double width);

} // namespace briscola::PanelLook
