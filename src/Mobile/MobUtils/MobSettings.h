#pragma once

#include "Mobile/Enum/E_Platform.h"
#include "Mobile/Enum/E_TAB.h"
#include "common/Variables.h"

#include <string>

namespace briscola {

/// The state of the device and the app, and the switches that the server sets through the user record.
struct MobSettings {
    static constexpr bool isMobile = true;
    /// The proportion of a card.
    static constexpr double originCartaW = 55;
    static constexpr double originCartaH = 88;

    double stageW = 0;
    double stageH = 0;
    std::string_view platform = E_Platform::E_UNKNOWN;
    bool isGhostUser = false;
    std::string userEmail;
    E_TAB tab_selected = E_TAB::E_MAIN;
    bool gameRunning = false;
    /// Time spent in the background, in ms, summed.
    double countInactivityTime = 0;
    bool appInBack = false;
    /// The current quick match was entered with a challenge glove.
    bool guantoGiocato = false;
    std::string numGiocatoriOnline;
    /// The terms and privacy notice is to be shown.
    bool gdpr_counter = false;
    std::string remoteAppVer;
    std::string localAppVer;
    std::string googlePlayUrl;

    // Set by the table at each layout.
    double realCartaW = 0;
    double realCartaH = 0;
    int w_sprGiocatore = 90;
    int h_sprGiocatore = 105;

    bool adIsVisible = true;
    bool adIsIntersitialVisible = true;
    bool isBannerMediation = false;
    bool isIosAd = true;
    /// Games between two interstitials.
    int numGamesInt = 0;
    std::string adMobId;
    std::string adMobIdIos;
    std::string adMobIdInt;
    std::string adMobIdIosInt;

    // Kept from the user record; nothing reads them.
    bool newUser = false;
    bool iosIsSSO = false;
    bool isVideoAd = false;
    bool isOgury = false;
    std::string applAndrId;
    std::string applIosId;
    std::string vungleAndrId;
    std::string vungleIosId;
    std::string mopubAndrBanner;
    std::string mopubAndrInt;
    std::string mopubIosBanner;
    std::string mopubIosInt;

    bool isLandscape() const { return stageW > stageH; }
    bool isPhone() const { return platform == E_Platform::E_ANDROID || platform == E_Platform::E_IOS; }

    /// The phone entry point of the game server.
    static std::string m_entry_point();

    /// Whether `record` has the remote configuration without which nothing of it is applied.
    static bool isUsableRecord(const Variables& record);
    /// Applies a user record whole, absent keys as their defaults. False, with nothing changed, when it is not usable.
    static bool refreshUserInfo(const Variables& record);
    /// The first application, at sign-in.
    static void setupPubSettings(const Variables& record);
};

MobSettings& mobSettings();

} // namespace briscola
