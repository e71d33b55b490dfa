/*
 * Loads each sound address through a library shared by the whole run, which also owns the
 * downloads, so they do not depend on the Sound that started them.
 */
#include "Platform/Sound.h"

#include "Platform/Assets.h"
#include "Platform/Http.h"
#include "Platform/Runtime.h"

#include <set>

namespace briscola {

namespace {

struct SoundLibrary : Object {
    std::set<std::string> loadingOrLoaded;
};

} // namespace

Sound::Sound(std::string url) : _url(std::move(url)) {
    auto& library = perRun<SoundLibrary>();
    // Marked before loading starts, so a second Sound made during the download does not fetch
    // again.
    if (!library.loadingOrLoaded.insert(_url).second)
        return;

    if (!isWebAddress(_url)) {
        // Only the part after the last slash counts: "audio/win.mp3" is looked up as
        // "sound/win.mp3".
        if (const auto mp3 = artFile("sound/" + _url.substr(_url.rfind('/') + 1)); !mp3.empty())
            runtime().sound().decode(_url, std::string(mp3));
        return;
    }
    fetch({.url = _url}, library, [&library, url = _url](const HttpResponse& response) {
        if (response.ok())
            runtime().sound().decode(url, response.body);
        else
            library.loadingOrLoaded.erase(url);
    });
}

void Sound::play(int times, double volume) const {
    runtime().sound().play(_url, times, volume);
}

} // namespace briscola
