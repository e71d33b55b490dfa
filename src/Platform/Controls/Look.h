#pragma once

#include "Platform/Display/Geometry.h"

#include <string_view>

class QString;
class QWidget;

/// What the controls look like: cream and green, to sit on the app's green panels.
namespace briscola::look {

inline constexpr Color kInk = 0x12381F;
inline constexpr Color kPaper = 0xFFFDF4;
inline constexpr Color kPaperShade = 0xE4E0C8;
inline constexpr Color kGreen = 0x0B9A3C;
inline constexpr Color kDarkGreen = 0x0C5A2A;
inline constexpr Color kGold = 0xF2B632;

/// A colour as a style sheet spells it.
QString css(Color color);

/// The corner radius that suits a control of this height.
int cornerRadius(double height);

/// Does nothing when the widget has that sheet already: setting one is slow.
void setStyle(QWidget& widget, const QString& sheet);

/// `text` for a button, which would take a single "&" for a keyboard shortcut.
QString buttonText(std::string_view text);

} // namespace briscola::look
