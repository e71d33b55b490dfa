#pragma once

#include "Controller/carta.h"
#include "support/device/Device.h"

namespace briscola::test {

/// Plays the table that is on the screen as a person would: by what it shows, and with taps.
class TableDriver {
public:
    explicit TableDriver(Device& device) : _device(device) {}

    /// The cards that answer a tap, in the hand's order; none outside the own turn.
    static std::vector<carta*> playableCards();
    static bool ownTurn() { return !playableCards().empty(); }
    static bool showsEndScreen();

    /// Taps the first playable card, which is also the choice of the scripted players and of rigged deals.
    void playFirstCard();

    // Each gives whether it got there within `limit`.
    bool waitForOwnTurn(Millis limit = 2min);
    /// Plays every own turn until `done`.
    bool playUntil(const std::function<bool()>& done, Millis limit = 1h);
    bool playToTheEnd() { return playUntil(showsEndScreen); }

private:
    Device& _device;
};

} // namespace briscola::test
