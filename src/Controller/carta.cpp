/*
 * Builds the sprite of a playing card from a face and an optional back, and handles its taps, size
 * and highlight. Each side keeps its original picture beside the bitmap on show, so that a resize
 * scales from the original and loses no quality over time.
 */
#include "Controller/carta.h"

#include "Controller/gioco.h"
#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Application.h"

namespace briscola {

namespace {

constexpr Filter kShadow{.alpha = 0.2, .strength = 10, .distance = 5, .angle = 45};
constexpr Stroke kHighlight{3, 0xFF9933};
constexpr double kHighlightCorner = 10;

std::string faceName(const std::string& style, const std::string& code) {
    // An unknown style is only traced; the return below then falls through to the "n" pictures.
    if (style != "N" && style != "P" && style != "F")
        trace("non trovato!");
    return (style == "P" ? "p" : style == "F" ? "f" : "n") + code + "gif";
}

} // namespace

carta::carta(Card card, const std::string& style, Seat owner)
    : numero(card.digit), seme(1, static_cast<char>(card.suit)), semenumeric(static_cast<int>(card.suit)),
      nome(card.code()), giocatore(owner) {
    gioco::setinfocarta(*this);
    _face = showSide(faceName(style, nome));
}

void carta::setcartadorso(const std::string& style) {
    // The earlier bitmap has to go first, or it would stay on the sprite beneath the new one.
    discard(_back.bitmap);
    _back = showSide(style == "F" ? "dorsofrgif" : "dorsogif");
}

void carta::setEvents(bool enable, const Object& owner, std::function<void(carta&)> onTapped) {
    setHandCursor(enable);
    if (enable)
        onTap(owner, [this, onTapped = std::move(onTapped)] { onTapped(*this); });
    else
        offTap(owner);
}

void carta::resizeCarta(double height) {
    _face.fit(height);
    // The back ignores the height given and keeps to the table's card height.
    _back.fit(_getHCarta());
}

void carta::sethighlightOrangeMob() {
    const double w = _getWCarta();
    const double h = _getHCarta();
    // At 100 by 200 the box starts at -5, -5 and measures 110 by 210, so it stands out 5 on every
    // side.
    drawBox({-0.05 * w, -0.025 * h, 1.1 * w, 1.05 * h}, {.stroke = kHighlight}, kHighlightCorner);
}

void carta::setnormalsizeMob() {
    clearDrawing();
}

double carta::_getWCarta() {
    return mobSettings().realCartaW;
}

double carta::_getHCarta() {
    return mobSettings().realCartaH;
}

carta::Side carta::showSide(const std::string& pictureName) {
    // Forty originals would weigh ten times what the table shows of them.
    Side side{Image::builtIn("cards/" + pictureName + ".png", Image::Keep::Nothing), add<Bitmap>()};
    side.bitmap->setFilters({kShadow});
    side.fit(_getHCarta());
    return side;
}

void carta::Side::fit(double height) const {
    // A blank card has no face, and a card not yet turned has no back; such a side is skipped.
    if (bitmap)
        bitmap->setImage(Img_Man::fit(original, height));
}

} // namespace briscola
