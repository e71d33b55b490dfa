#include "support/fixtures/ScreenTest.h"

#include <cmath>

namespace briscola::test {
namespace {

class UserRecord : public testing::Test, public Device {
protected:
    static void apply(Variables record, const char* remote = "MOB_APPID=1.0.0") {
        ASSERT_TRUE(MobSettings::refreshUserInfo(record.set("sys_prms", remote)));
    }

    const PubSettings& player = pubSettings();
    MobSettings& app = mobSettings();
};

TEST_F(UserRecord, EachRecordIsAppliedWholeWithDefaultsForWhatItLacks) {
    apply({{"msgcount", 1},
           {"timerper", "1000.9"},
           {"numgloves", 3},
           {"tipomazzo", "P"},
           {"useridName", "Anna%20+%u00C8%E8"},
           {"userIdPic", "http://x/p"},
           {"userIdProfileurl", "http://x/u"},
           {"gamename", 77},
           {"mieiPunti", 1412},
           {"serveraddress", "http://elsewhere/"}},
          "MOB_ISADBANNER=1,MOB_ISADINTERSITIAL=true,MOB_NUMGAMEINT=3,MOB_ADMOBANDRID=a%2Cb,MOB_APPID=2.0.1");
    EXPECT_TRUE(app.gdpr_counter);
    EXPECT_TRUE(app.adIsVisible);
    EXPECT_FALSE(app.adIsIntersitialVisible);
    EXPECT_EQ(std::tie(app.numGamesInt, app.adMobId, app.remoteAppVer), std::tuple(3, "a,b", "2.0.1"));
    EXPECT_EQ(std::tie(player.userIdName, player.userIdPic, player.userIdUrl),
              std::tuple("Anna +Èè", "http://x/p", "http://x/u"));
    const auto game = std::tie(player.timerper, player.numgloves, player.tipomazzo, player.sessionid, player.mieiPunti);
    EXPECT_EQ(game, std::tuple(1000, 3, "P", 77, "1412"));
    EXPECT_EQ(player.serveraddress, LaunchOptions().serverAddress);

    apply({});
    EXPECT_EQ(game, std::tuple(700, 0, "F", 1, "1300"));
    EXPECT_EQ(player.userIdName, "Sconosciuto");
    EXPECT_FALSE(app.gdpr_counter || app.adIsVisible);
    EXPECT_EQ(app.adMobId, "");
}

TEST_F(UserRecord, OddValuesAreTakenAsTheyCome) {
    apply({{"timerper", "presto"}, {"gamename", "x"}, {"tipomazzo", "F"}, {"mieiPunti", ""}, {"useridName", "100%"}});
    EXPECT_EQ(std::tie(player.timerper, player.tipomazzo, player.mieiPunti, player.userIdName),
              std::tuple(0, "N", "", "100%"));
    EXPECT_TRUE(std::isnan(player.sessionid));
}

TEST_F(UserRecord, AbsurdBalancesLeaveRoomForAPurchase) {
    apply({{"numgloves", "2147483647"}, {"numCredits", "-1e308"}});
    EXPECT_EQ(std::tie(player.numgloves, player.numCredits), std::tuple(1'000'000'000, -1'000'000'000));
}

TEST_F(UserRecord, WithoutAUsableRemoteConfigurationNothingChanges) {
    for (const Value& remote : {Value(), Value("no pairs"), Value("A=%zz")}) {
        const Variables record = Variables{{"timerper", 900}}.set("sys_prms", remote);
        EXPECT_FALSE(MobSettings::refreshUserInfo(record));
        MobSettings::setupPubSettings(record);
        EXPECT_EQ(player.timerper, 0);
        EXPECT_EQ(player.serveraddress, "");
    }
}

TEST_F(UserRecord, TheIosSwitchesHaveRulesOfTheirOwn) {
    apply({}, "MOB_ISADIOS=,MOB_ISOGURY=1");
    EXPECT_TRUE(app.isIosAd && app.isOgury);
    app.platform = E_Platform::E_IOS;
    apply({}, "MOB_ISADIOS=0,MOB_ISOGURY=1");
    EXPECT_FALSE(app.isIosAd || app.isOgury);
    apply({});
    EXPECT_FALSE(app.isIosAd);
}

} // namespace
} // namespace briscola::test
