/*
 * Draws a box with an HTML message and a close button. The button acts only while the panel is
 * still a child of the container it was made for; it removes the panel first and then runs the
 * callback. open() passes the same container as parent and as expected parent, so the two agree.
 */
#include "Viewer/SprMessaggioOk.h"

#include "Locale/localization.h"
#include "Platform/Controls/Button.h"
#include "Utils/PubSettings.h"

namespace briscola {

namespace {

constexpr double kCorner = 20;
constexpr double kOutlineWidth = 4;
constexpr Point kTextOrigin{10, 20};
constexpr double kBelowText = 30;
constexpr double kButtonFromBottom = 35;

} // namespace

SprMessaggioOk::SprMessaggioOk(const std::string& message, const Sprite& container, int width, int height,
                               Callback onClose) {
    const Rect box{0, 0, static_cast<double>(width), static_cast<double>(height)};
    drawBox(box, {Fill{PubSettings::bgForms}, Stroke{kOutlineWidth, PubSettings::borderForms}}, kCorner);

    // With the default width of 250 the text gets 250 - 2 * 10 = 230, a margin of 10 on both
    // sides.
    const auto text = add<TextField>(width - 2 * kTextOrigin.x, height - kTextOrigin.y - kBelowText);
    text->moveTo(kTextOrigin);
    text->setHtmlText("<font size='15' color='" + PubSettings::textForms + "'>" + message + "</font>");

    const auto close = add<Button>(localization::L_Chiudi);
    close->moveTo((width - close->width()) / 2, height - kButtonFromBottom);
    // The container is kept as an address to compare with parent() and is not dereferenced here.
    close->onTap(*this, [this, expectedParent = &container, onClose = std::move(onClose)] {
        if (parent() != expectedParent)
            return;
        removeFromParent();
        // The callback is empty by default, and calling an empty one would fail.
        if (onClose)
            onClose();
    });
}

Ptr<SprMessaggioOk> SprMessaggioOk::open(const std::string& message, Sprite& container, int x, int y, int width,
                                         int height, Callback onClose) {
    auto panel = container.add<SprMessaggioOk>(message, container, width, height, std::move(onClose));
    panel->moveTo(x, y);
    return panel;
}

} // namespace briscola
