#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Platform/Clock.h"

namespace briscola {

/// Offers the win by forfeit once an opponent has been waited for. The countdown starts with the box and ends with it.
class sprVittoriaTavolinoMob : public Sprite {
public:
    explicit sprVittoriaTavolinoMob(Callback onClaim);

    int myw = 0;
    int myh = 0;
    /// Dimmed and deaf until the countdown is over.
    Ptr<ButtonOption> buttonvinci;

    /// Lays the box out for the stage's size. The countdown runs on, and the button keeps its state.
    void riposiziona();

private:
    static constexpr int kWaitSeconds = 30;

    Ptr<TextField> _mettiRiga(const std::string& text, double y);
    void _mettiBottone(double highestTop);
    void _mostraCountdown();
    void _tick();

    Callback _onClaim;
    Ptr<TextField> _countdownLine;
    int _secondsLeft = kWaitSeconds;
    Timer _countdown;
};

} // namespace briscola
