#pragma once

#include "Mobile/MobUtils/AdProviderEvent.h"

#include <functional>

/// Where an ad network would be connected. None is, so no ad is ever shown.
namespace briscola::AdProvider {

inline constexpr std::string_view VERSION = "1.0.0";

// The settings of a build that has accounts with the ad services, in hexadecimal digits; this one has none.
inline constexpr std::string_view myPubId = "00000000000000000000000000000000";
inline constexpr std::string_view ADINCUBE_ANDROID_KEY = "00000000000000000000";
inline constexpr std::string_view ADINCUBE_IOS_KEY = "00000000000000000000";

// The event codes.
inline constexpr std::string_view FAILED_TO_RECEIVE_AD = "0";
inline constexpr std::string_view SCREEN_PRESENTED = "1";
inline constexpr std::string_view SCREEN_DISMISSED = "2";
inline constexpr std::string_view RECEIVED_AD = "3";
inline constexpr std::string_view LEAVE_APPLICATION = "4";
inline constexpr std::string_view FAILED_TO_RECEIVE_INT = "5";
inline constexpr std::string_view RECEIVED_INT = "6";

using Listener = std::function<void(const AdProviderEvent&)>;

/// Replaces the listener of that code; ignores any other code.
void addEventListener(std::string_view code, Listener listener);
/// Hands `event` at once to the listener of its code.
void dispatch(const AdProviderEvent& event);

/// On Android and iOS.
bool isSupported();
/// Reports a banner of size 0.
void hideAd();

inline void init() {}
inline void showAd() {}
inline void destroyAd() {}
inline void showPendingInterstitial() {}
inline void loadInterstitial(std::string_view /*unitId*/, bool /*autoShow*/ = true,
                             std::string_view /*iosUnitId*/ = {}) {}

inline bool isInterstitialReady() {
    return true;
}

inline Rect getAdDimensions() {
    return {};
}

} // namespace briscola::AdProvider
