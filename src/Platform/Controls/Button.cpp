/*
 * Feeds a push button's caption, emphasis colours and box to the widget that the base class shows.
 * `makeWidget` only creates it; `present` runs again after each state change, so everything
 * visible is set there.
 */
#include "Platform/Controls/Button.h"

#include "Platform/Controls/Look.h"

#include <QPushButton>

namespace briscola {

using namespace look;

Button::Button(std::string label, Emphasis emphasis) : Control(100, 28, std::move(label)), _emphasis(emphasis) {
    setHandCursor(true);
}

std::unique_ptr<QWidget> Button::makeWidget() {
    auto button = std::make_unique<QPushButton>();
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void Button::present(QWidget& widget) const {
    static_cast<QPushButton&>(widget).setText(buttonText(text()));
    const bool primary = _emphasis == Emphasis::Primary;
    const Rect box = contentBounds();
    // The four-string `arg` fills %1 to %4 in one pass, and the second call fills %5. Half-way
    // through a press the gradient gives way to its own lower colour.
    setStyle(widget, QString("QPushButton { color: %1; border: 2px solid %2; border-radius: %5px; padding: 0;"
                             "  background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 %3, stop: 1 %4) }"
                             "QPushButton:pressed { background: %4 }")
                         .arg(css(primary ? kWhite : kInk), css(kDarkGreen), css(primary ? kGreen : kPaper),
                              css(primary ? kDarkGreen : kPaperShade))
                         .arg(cornerRadius(std::min(box.width, box.height))));
}

} // namespace briscola
