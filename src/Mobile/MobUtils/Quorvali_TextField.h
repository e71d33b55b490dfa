#pragma once

#include "Platform/Display/TextField.h"

#include <cmath>

namespace briscola {

/// A text field in the app's font, of whole pixels.
class Quorvali_TextField : public TextField {
public:
    Quorvali_TextField(double width, double height, int size = 20, Color color = kWhite, Align align = Align::Center)
        : TextField(std::trunc(width), std::trunc(height), {kAppFont, size, color, align}) {}

    /// Shows `text` as it is, with the field's left edge at `left` and the text halfway down a box `boxHeight` high.
    void setCenteredText(std::string_view text, double left, double boxHeight) {
        setText(text);
        moveTo(left, (boxHeight - textHeight()) / 2);
    }

    /// The height of a field for exactly one line of that font size.
    static double lineHeight(int size) { return std::ceil(1.25 * size); }
};

} // namespace briscola
