#pragma once

#include "Platform/Display/Sprite.h"

namespace briscola {

/// The bar that runs down during the player's turn, from green through orange to red, with a beep at each change.
class sprAnimazioneTimerTiracarta : public Sprite {
public:
    /// `beep` may be empty.
    sprAnimazioneTimerTiracarta(int length, Callback beep) : _length(length), _beep(std::move(beep)) {}

    /// Back to full.
    void mostra();
    /// One tick of the turn timer.
    void animazione();

private:
    void drawBar(Color color);
    void beepOnce(bool& beeped);

    int _length;
    Callback _beep;
    int _cut = 0;
    bool _warningBeeped = false;
    bool _dangerBeeped = false;
};

} // namespace briscola
