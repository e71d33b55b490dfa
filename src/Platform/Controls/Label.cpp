/*
 * Shows a control's text in a word-wrapping label widget, with the colour applied through a style
 * sheet.
 */
#include "Platform/Controls/Label.h"

#include "Platform/Controls/Look.h"
#include "Platform/Qt/Convert.h"

#include <QLabel>

namespace briscola {

Label::Label(std::string text) : Control(100, 28, std::move(text)) {}

void Label::setColor(Color color) {
    _color = color;
    stateChanged();
}

std::unique_ptr<QWidget> Label::makeWidget() {
    auto label = std::make_unique<QLabel>();
    // Otherwise the widget would guess the format, and text that looks like markup would be
    // rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void Label::present(QWidget& widget) const {
    static_cast<QLabel&>(widget).setText(toQt(text()));
    look::setStyle(widget, "color: " + look::css(_color));
}

} // namespace briscola
