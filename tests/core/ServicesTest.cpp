/*
 * Exercises sound, orientation and advertising services against a fake network, speaker and clock.
 * Sounds must be dropped, not queued, when they cannot be played, and an orientation change goes
 * to the latest registration. The advertising tests set remote parameters, simulate leaving games,
 * and compare the answers with the expected rhythm of interstitials.
 */
#include "Media/soundman.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/Ads/AdProvider.h"
#include "Mobile/MobUtils/OrientationMan.h"
#include "support/fixtures/ScreenTest.h"

namespace briscola::test {
namespace {

using Services = ScreenTest;

TEST_F(Services, SoundsAreDroppedWhileOffInTheBackgroundOrMissing) {
    network.answerText("http://s/repository/sound/timer.mp3", "mp3");
    soundman sounds("http://s/");
    advance(100ms);
    // No answer is scripted for this sound, so it stands for a missing one; timer.mp3 is the one
    // the server supplies.
    sounds.playvittoria();

    sounds.ToggleSuono();
    sounds.playtimer();
    sounds.ToggleSuono();
    mobSettings().appInBack = true;
    sounds.playtimer();
    mobSettings().appInBack = false;
    // The wait gives a sound that was merely postponed time to appear before the list is checked.
    advance(1s);
    EXPECT_TRUE(speaker.played.empty());

    sounds.playtimer();
    sounds.playtimer();
    EXPECT_EQ(speaker.timesPlayed("timer.mp3"), 2);
}

TEST_F(Services, EveryResizeReachesTheLatestRegisteredFunctionOnly) {
    std::string log;
    OrientationMan([&log] { log += "first "; });
    resize(500, 600);
    OrientationMan::registerOrientationChange([&log](int, int) { log += "replaced "; });
    OrientationMan::registerOrientationChange(
        [&log](int width, int height) { log += std::to_string(width) + "x" + std::to_string(height) + " "; });
    // Turns 500 by 600 into 600 by 500. The next resize asks for the same size and is still
    // reported, which is why the log holds it twice.
    rotate();
    resize(600, 500);
    EXPECT_EQ(log, "first 600x500 600x500 ");
}

class Ads : public ScreenTest {
protected:
    Ads() {
        ads->setCBAdAv([this] { ++availabilityCalls; });
    }

    void configure(std::string_view platform, const std::string& remote) {
        mobSettings().platform = platform;
        MobSettings::refreshUserInfo({{"sys_prms", remote}});
        // Platform and parameters must be in place before this call, because the manager takes its
        // new state from them here.
        ads->refreshInfo();
    }

    /// One character an exit: "-" for a false at once, "I" for a true after four seconds.
    std::string leaveGames(int count) {
        std::string answers;
        for (int i = 0; i < count; ++i) {
            const Millis start = elapsed();
            ads->checkIntersitialAvail([&answers, start](bool shown) {
                EXPECT_EQ(elapsed() - start, shown ? 4s : 0s);
                answers += shown ? "I" : "-";
            });
            // Five seconds outlast the four-second delay, so the callback runs while answers and
            // start still exist and before the next exit begins.
            advance(5s);
        }
        return answers;
    }

    const std::string bothOn = "MOB_ISADBANNER=1,MOB_ISADINTERSITIAL=1";
    Ptr<AdMan> ads = make<AdMan>();
    int availabilityCalls = 0;
};

TEST_F(Ads, AnInterstitialIsDueAfterTheSetNumberOfExitsWhichCountWhileAdsAreOff) {
    EXPECT_EQ(leaveGames(1), "-");
    configure("AND", bothOn + ",MOB_NUMGAMEINT=2");
    // The exit made before configuration already counted as one. The first exit here makes two,
    // the second is then due and starts the count again; two misses and a hit follow, then one
    // miss.
    EXPECT_EQ(leaveGames(6), "-I--I-");
    configure("IOS", bothOn);
    // With no MOB_NUMGAMEINT in the parameters, both exits bring an interstitial.
    EXPECT_EQ(leaveGames(2), "II");
    configure("AND", "MOB_ISADBANNER=1");
    EXPECT_EQ(leaveGames(2), "--");
    EXPECT_EQ(availabilityCalls, 0);
}

TEST_F(Ads, WhateverTurnsTheBannerOffReportsItAndStopsInterstitials) {
    const std::pair<const char*, std::string> cases[] = {
        {"AND", "MOB_ISADINTERSITIAL=1"}, {"WEB", bothOn}, {"IOS", bothOn + ",MOB_ISADIOS=0"}};
    for (const auto& [platform, remote] : cases) {
        configure(platform, remote);
        // Reads the count and sets it back to zero, so each case has to report exactly once by
        // itself.
        EXPECT_EQ(std::exchange(availabilityCalls, 0), 1) << platform;
        EXPECT_EQ(leaveGames(2), "--") << platform;
    }
}

TEST_F(Ads, OnlyBannerEventsReachTheScreenAndOnlyWhileTheManagerLives) {
    AdProvider::dispatch({.type = AdProvider::FAILED_TO_RECEIVE_AD});
    AdProvider::dispatch({.type = AdProvider::RECEIVED_AD, .isInterstitial = true});
    // This listener fails the test if it runs: registering for a type outside the banner events
    // must not make that type pass through.
    AdProvider::addEventListener("9", [](const AdProviderEvent&) { ADD_FAILURE(); });
    AdProvider::dispatch({.type = "9"});
    // The callback captures the fixture, so once the manager is gone hideAd must leave the count
    // at the one from the first dispatch.
    ads.reset();
    AdProvider::hideAd();
    EXPECT_EQ(availabilityCalls, 1);
}

} // namespace
} // namespace briscola::test
