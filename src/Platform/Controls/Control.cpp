/*
 * Holds size, font, text and enabled state for a control and copies them to a widget created on
 * first showing. Setters store their value and call `stateChanged`, which does nothing until
 * `becameShown` has made the widget and its proxy, and from then on pushes the whole state each
 * time.
 */
#include "Platform/Controls/Control.h"

#include "Platform/Qt/Convert.h"
#include "Platform/Qt/Fonts.h"

#include <QGraphicsProxyWidget>
#include <QWidget>

namespace briscola {

namespace {

constexpr double kDisabledAlpha = 0.45;

} // namespace

Control::Control(double width, double height, std::string text) : _box{0, 0, width, height}, _text(std::move(text)) {}

// Defined here because destroying `_proxy` needs the complete proxy type, which the header only
// declares.
Control::~Control() = default;

void Control::setSize(double width, double height) {
    _box = {0, 0, std::max(width, 0.0), std::max(height, 0.0)};
    stateChanged();
}

void Control::setFontSize(int size) {
    _fontSize = size;
    stateChanged();
}

void Control::setFont(std::string_view family) {
    _font = family;
    stateChanged();
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    stateChanged();
}

void Control::setText(std::string text) {
    _text = std::move(text);
    stateChanged();
}

QWidget* Control::widget() const {
    return _proxy ? _proxy->widget() : nullptr;
}

void Control::stateChanged() {
    if (!_proxy)
        return;
    present(*widget());
    widget()->setFont(embeddedFont(_font, _fontSize));
    widget()->setFixedSize(toQt(_box).size().toSize());
    _proxy->setEnabled(_enabled);
    _proxy->setOpacity(_enabled ? 1 : kDisabledAlpha);
}

void Control::becameShown() {
    if (_proxy)
        return;
    auto made = makeWidget();
    made->setAttribute(Qt::WA_TranslucentBackground);
    made->setContextMenuPolicy(Qt::NoContextMenu);
    _proxy = std::make_unique<QGraphicsProxyWidget>(&item());
    // The proxy takes ownership of the widget, hence the `release`.
    _proxy->setWidget(made.release());
    // Brings over all that was set while there was no widget.
    stateChanged();
}

} // namespace briscola
