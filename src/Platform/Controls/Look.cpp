/*
 * Small helpers that turn colours, heights and captions into what the toolkit's widgets expect.
 */
#include "Platform/Controls/Look.h"

#include "Platform/Qt/Convert.h"

#include <QWidget>

namespace briscola::look {

QString css(Color color) {
    return toQtColor(color).name();
}

int cornerRadius(double height) {
    // Rounds down: a height of 28 gives 5.
    return static_cast<int>(height / 5);
}

void setStyle(QWidget& widget, const QString& sheet) {
    if (widget.styleSheet() != sheet)
        widget.setStyleSheet(sheet);
}

QString buttonText(std::string_view text) {
    // "A&B" becomes "A&&B", which the button shows as "A&B".
    return toQt(text).replace('&', "&&");
}

} // namespace briscola::look
