#pragma once

#include "Platform/Sound.h"

#include <string>

namespace briscola {

/// The table's sound effects, which the game server offers. Silent while switched off or while the app is in the
/// background; a sound that is asked for then, or before it has loaded, is dropped.
class soundman {
public:
    /// Starts loading. `serverAddress` ends in "/".
    explicit soundman(const std::string& serverAddress);

    void playtiracarta() const { play(_tiracarta); }
    void playmiapresa() const { play(_miapresa); }
    void playcartaricevuta() const { play(_cartaricevuta); }
    void playavvpresa() const { play(_avvpresa); }
    void playdistrcarte() const { play(_distrcarte); }
    void playvittoria() const { play(_vittoria); }
    void playerror() const { play(_error); }
    void playtimer() const { play(_timer); }

    void ToggleSuono() { _abilitato = !_abilitato; }
    bool abilitato() const { return _abilitato; }

private:
    Sound load(const char* file) const { return Sound(_folder + file); }
    void play(const Sound& sound) const;

    std::string _folder;
    Sound _tiracarta = load("tiracarta.mp3");
    Sound _miapresa = load("miapresa.mp3");
    Sound _cartaricevuta = load("cartaricevuta.mp3");
    Sound _avvpresa = load("avvpresa.mp3");
    Sound _distrcarte = load("distrcarte.mp3");
    Sound _vittoria = load("vittoria.mp3");
    Sound _error = load("error.mp3");
    Sound _timer = load("timer.mp3");
    bool _abilitato = true;
};

} // namespace briscola
