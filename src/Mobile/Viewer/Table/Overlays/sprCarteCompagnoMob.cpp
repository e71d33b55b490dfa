/*
 * Lays the partner's unplayed cards in a row on a green panel. The size is fixed when the box is
 * made, so a turned device needs a new box. Closing it takes the cards out and hides it, but
 * leaves it with its parent.
 */
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"
#include "Utils/PubSettings.h"

#include <cmath>

namespace briscola {

namespace {

constexpr double kWidest = 800;
constexpr TextFormat kTitleFormat{kInformalFont, 18, kWhite, Align::Center};
constexpr double kTitleHeight = 100;
constexpr double kCardsTop = 50;
constexpr double kCardGap = 10;
constexpr double kCloseInset = 5;

} // namespace

// A stage 480 wide gives a box of 460, and from 800 on it is 800. The height is that of two cards.
sprCarteCompagnoMob::sprCarteCompagnoMob()
    : _width(mobSettings().stageW < kWidest ? mobSettings().stageW - 20 : kWidest),
      _height(std::trunc(2 * carta::_getHCarta())), _title(add<TextField>(_width, kTitleHeight, kTitleFormat)),
      _cards(add<Sprite>()) {}

void sprCarteCompagnoMob::mostra(std::span<const Ptr<carta>> hand) {
    _title->setText(localization::L_CarteCompagno);
    PanelLook::draw(*this, _width, _height);
    setVisible(true);
    if (hand.empty())
        return;

    const double cardWidth = carta::_getWCarta();
    // Centres a row of three. In a box 800 wide with cards of 100, they start at 240, 350 and 460,
    // and the last ends at 560, which leaves 240 on either side. A skipped card leaves no gap, as
    // x moves on only for cards that are shown.
    double x = _width / 2 - 1.5 * cardWidth - kCardGap;
    for (const auto& card : hand) {
        if (!card || card->usata)
            continue;
        // The device may have turned since the card was dealt.
        card->resizeCarta(carta::_getHCarta());
        card->setRotation(0);
        card->setVisible(true);
        _cards->addChild(card)->moveTo(std::trunc(x), kCardsTop);
        x += cardWidth + kCardGap;
    }

    const auto close = addChild(PubSettings::createClose(1, PanelLook::kOutline));
    close->moveTo(_width - kCloseInset, 0);
    close->onTap(*this, [this] { reset(); });
}

void sprCarteCompagnoMob::reset() {
    _cards->removeChildren();
    setVisible(false);
}

} // namespace briscola
