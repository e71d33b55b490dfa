#pragma once

#include "Platform/Display/Geometry.h"

/// The colours that several screens share.
namespace briscola::palette {

// The gradient of buttons, title bars and column headers.
inline constexpr Color kGreenTop = 0x03C03C;
inline constexpr Color kGreenBottom = 0x177245;
/// The veil and the outline of a dialog.
inline constexpr Color kDialogGreen = 0x006600;
/// Behind the ladders and the championship's screens.
inline constexpr Color kBackdropRed = 0xB20000;

} // namespace briscola::palette
