#pragma once

#include "Platform/Sound.h"

#include <QThread>

namespace briscola {

/// Decodes and plays on a thread of its own, from the first sound on, so that the screen never waits for the sound
/// server and a busy screen breaks up no sound. Stays silent without a sound card.
class QtSound : public SoundOutput {
public:
    QtSound() = default;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;
    ~QtSound() override;

    void decode(const std::string& url, const std::string& mp3) override;
    void play(const std::string& url, int times, double volume) override;

private:
    class Player;

    Player& player();

    QThread _thread;
    /// Lives on `_thread`, and is deleted there when it ends.
    Player* _player = nullptr;
};

} // namespace briscola
