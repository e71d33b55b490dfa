#pragma once

namespace briscola {

/// An endless sound at volume 0. It keeps Android's audio output awake, so that the game's sounds start without delay.
class SilentLoop {
public:
    /// Only on Android, and only the first time. Nothing stops the loop.
    void start();

private:
    bool _started = false;
};

} // namespace briscola
