#pragma once

#include "Mobile/MobUtils/AdProviderEvent.h"
#include "Platform/Object.h"

namespace briscola {

/// Decides whether the banner is on and when an interstitial is due. There is one for the run, made by `make`. The
/// callbacks are kept, so pass them through `guarded`.
class AdMan : public Object {
public:
    AdMan();

    /// `callback` is called whenever a banner arrives, fails or is hidden.
    void setCBAdAv(Callback callback);
    /// Reads the switches of the remote configuration again. Both are off until the first call.
    void refreshInfo();
    /// Counts the exit from a game. Answers false at once, or true four seconds later when an interstitial was due.
    void checkIntersitialAvail(std::function<void(bool shown)> callback);

    static void orientation_change();
    /// What every screen leaves free at its bottom, whether or not a banner is shown.
    static constexpr Rect getBannerSize() { return {0, 0, 730, 160}; }
    /// Where that space begins on the stage.
    static double bannerTop();

private:
    struct UnitIds {
        std::string android;
        std::string ios;
    };

    void readBannerUnits();
    void onBannerEvent(const AdProviderEvent& event) const;

    bool _bannerOn = false;
    bool _interstitialsOn = false;
    UnitIds _bannerUnits;
    UnitIds _interstitialUnits;
    /// Exits from games since the last interstitial.
    int _numGamesFreqInt = 0;
    Callback _onAvailability;
    std::function<void(bool)> _onInterstitial;
};

} // namespace briscola
