#pragma once

#include <string>

namespace briscola {

/// The loudspeaker. Whatever it cannot play stays silent.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    /// Once for each sound.
    virtual void decode(const std::string& url, const std::string& mp3) = 0;
    /// On a channel of its own.
    virtual void play(const std::string& url, int times, double volume) = 0;
};

/// An MP3 file, fetched and decoded once a run however many Sounds name it.
class Sound {
public:
    /// Starts loading unless that has happened already; a load that failed is tried again. An address that is no web
    /// address is relative to the app itself and names one of its compiled-in sounds.
    explicit Sound(std::string url);

    /// From the beginning, over whatever is playing. Does nothing until the sound has loaded.
    void play(int times = 1, double volume = 1) const;

private:
    std::string _url;
};

} // namespace briscola
