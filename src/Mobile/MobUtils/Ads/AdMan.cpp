/*
 * Applies the remote ad switches to the banner and spaces out the interstitials. The constructor
 * registers one listener per event code, and `refreshInfo` later copies the unit ids and switches
 * out of `mobSettings()`. Banner reports reach the screen through `_onAvailability`, while
 * `checkIntersitialAvail` counts exits and answers through its own callback.
 */
#include "Mobile/MobUtils/Ads/AdMan.h"

#include "Mobile/MobUtils/Ads/AdProvider.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"

namespace briscola {

namespace {

constexpr Millis kInterstitialTime{4000};

void track(const std::string& step) {
    MobUtils::trackAction("ADMAN", step);
}

AdProvider::Listener tracking(const char* step) {
    return [step](const AdProviderEvent&) { track(step); };
}

} // namespace

AdMan::AdMan() {
    using namespace AdProvider;
    track("Setup");
    init();
    const auto onBanner = guarded([this](const AdProviderEvent& event) { onBannerEvent(event); });
    addEventListener(FAILED_TO_RECEIVE_AD, onBanner);
    addEventListener(RECEIVED_AD, onBanner);
    addEventListener(FAILED_TO_RECEIVE_INT, tracking("onFailedInt"));
    addEventListener(RECEIVED_INT, tracking("onReceivedInt"));
    addEventListener(SCREEN_PRESENTED, tracking("onScreenPresented"));
    addEventListener(SCREEN_DISMISSED, guarded([this](const AdProviderEvent&) {
                         track("onScreenDismissed");
                         loadInterstitial(_interstitialUnits.android, false, _interstitialUnits.ios);
                     }));
    addEventListener(LEAVE_APPLICATION, tracking("onLeaveApplication"));
    // Comes after the registrations, so that a report caused by it would find its listener.
    showAd();
}

void AdMan::setCBAdAv(Callback callback) {
    track("setCBAdAv");
    _onAvailability = std::move(callback);
    readBannerUnits();
}

void AdMan::refreshInfo() {
    track("refreshInfo");
    const MobSettings& settings = mobSettings();
    readBannerUnits();
    _interstitialUnits = {settings.adMobIdInt, settings.adMobIdIosInt};
    _interstitialsOn = settings.adIsIntersitialVisible;
    // iOS needs its own switch on top of `adIsVisible`; other platforms ignore `isIosAd`.
    const bool barredOnIos = settings.platform == E_Platform::E_IOS && !settings.isIosAd;
    _bannerOn = settings.adIsVisible && !barredOnIos && AdProvider::isSupported();
    // `hideAd` dispatches its report at once, so the availability callback runs before
    // `refreshInfo` returns. `_bannerOn` already has its new value by then.
    if (!_bannerOn)
        AdProvider::hideAd();
}

void AdMan::checkIntersitialAvail(std::function<void(bool)> callback) {
    track("checkAdIntReady");
    // With `numGamesInt` 3, three exits are answered false while the count goes from 0 to 3; the
    // fourth is due and sets it back to 0. With 0, each exit is due while both switches are on.
    // Exits are also counted while a switch is off.
    if (!_bannerOn || !_interstitialsOn || _numGamesFreqInt < mobSettings().numGamesInt) {
        ++_numGamesFreqInt;
        callback(false);
        return;
    }
    _numGamesFreqInt = 0;
    _onInterstitial = std::move(callback);
    // The answer depends on this timer alone, not on an event from the provider, so the caller
    // goes on even if no interstitial appears.
    after(kInterstitialTime, [this] {
        track("onShowIntTimeOut");
        // A copy, since the callback may replace itself.
        const auto onInterstitial = _onInterstitial;
        onInterstitial(true);
    });
    if (AdProvider::isInterstitialReady())
        AdProvider::showPendingInterstitial();
}

void AdMan::orientation_change() {
    if (!mobSettings().isBannerMediation)
        return;
    track("orientation_change");
    AdProvider::destroyAd();
    AdProvider::showAd();
}

double AdMan::bannerTop() {
    // A stage 1280 high gives 1280 - 160 = 1120.
    return mobSettings().stageH - getBannerSize().height;
}

void AdMan::readBannerUnits() {
    _bannerUnits = {mobSettings().adMobId, mobSettings().adMobIdIos};
}

void AdMan::onBannerEvent(const AdProviderEvent& event) const {
    track(event.type == AdProvider::RECEIVED_AD ? "onReceivedAd" : "onFailedAd");
    if (!event.isInterstitial && _onAvailability)
        _onAvailability();
}

} // namespace briscola
