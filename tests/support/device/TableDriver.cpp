#include "support/device/TableDriver.h"

#include "Viewer/EndScreen.h"

#include <algorithm>

namespace briscola::test {

namespace {

/// Shorter than any state of the table that a test would want to stop in.
constexpr Millis kGlance{350};

} // namespace

std::vector<carta*> TableDriver::playableCards() {
    auto cards = Device::shown<carta>();
    std::erase_if(cards, [](const carta* card) { return !card->handCursor(); });
    std::ranges::sort(cards, {}, &carta::posInMano);
    return cards;
}

bool TableDriver::showsEndScreen() {
    return !Device::shown<EndScreen>().empty();
}

void TableDriver::playFirstCard() {
    // Near the foot, which the forfeit box and the partner's box leave free.
    const Rect card = playableCards().at(0)->stageBounds();
    _device.tap({card.center().x, card.y + 0.9 * card.height});
}

bool TableDriver::waitForOwnTurn(Millis limit) {
    return _device.advanceUntil(ownTurn, limit);
}

bool TableDriver::playUntil(const std::function<bool()>& done, Millis limit) {
    for (Millis spent{0}; !done(); spent += kGlance) {
        if (spent >= limit)
            return false;
        if (ownTurn())
            playFirstCard();
        _device.advance(kGlance);
    }
    return true;
}

} // namespace briscola::test
