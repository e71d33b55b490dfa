#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Platform/Clock.h"

namespace briscola {

/// Offers the win by forfeit once an opponent has been waited for. The countdown starts with the box and ends with it.
class sprVittoriaTavolinoMob : public Sprite {
public:
    explicit sprVittoriaTavolinoMob(Callback onClaim);

    const int myw;
    const int myh;
    /// Dimmed and deaf until the countdown is over.
    Ptr<ButtonOption> buttonvinci;

private:
    Ptr<TextField> _mettiRiga(const std::string& text, double y);
    void _mettiBottone(double highestTop);
    void _tick();

    Callback _onClaim;
    Ptr<TextField> _countdownLine;
    Timer _countdown;
};

} // namespace briscola
