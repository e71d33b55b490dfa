#pragma once

#include <functional>

namespace briscola {

/// What the championship home and the final ranking ask of the app's home screen, which owns them.
class CampionatoOwner {
public:
    virtual ~CampionatoOwner() = default;

    virtual void chiudiFormCampionato() = 0;
    virtual void chiudiClassificaCampionato() = 0;
    /// A table is about to open. The player may have gone elsewhere while its seat was asked for, so this closes every
    /// screen that lies over the home screen, unless a game is running.
    virtual void clearForTable() = 0;
    /// Calls back once, when the interstitial that may be due after a game is over.
    virtual void checkIntersitialAvail(std::function<void(bool shown)> callback) = 0;
};

} // namespace briscola
