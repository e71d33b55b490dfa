/*
 * Turns the user record of the server into the state that the app reads. The record carries the
 * player's own values and, packed into one field, the remote configuration. `refreshUserInfo`
 * unpacks that field first and writes to `mobSettings()` and `pubSettings()` only if this
 * succeeds, so a record is applied in both parts or not at all.
 */
#include "Mobile/MobUtils/MobSettings.h"

#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/MobUtilsSSO.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr int kDefaultPollingPeriod = 700;

std::optional<Variables> remoteConfiguration(const Variables& record) {
    const Value& pairs = record["sys_prms"];
    // The pairs are separated by commas: "MOB_NUMGAMEINT=3,MOB_APPID=7" becomes
    // "MOB_NUMGAMEINT=3&MOB_APPID=7", which `Variables` can parse. A value therefore cannot
    // contain a literal comma.
    return pairs.present() ? Variables::parse(replaceAll(pairs.text(), ",", "&")) : std::nullopt;
}

void applyRemoteConfiguration(const Variables& remote) {
    MobSettings& app = mobSettings();
    app.adMobId = remote["MOB_ADMOBANDRID"].text();
    app.adMobIdIos = remote["MOB_ADMOBIOSID"].text();
    app.adIsVisible = remote["MOB_ISADBANNER"].flag();
    app.adIsIntersitialVisible = remote["MOB_ISADINTERSITIAL"].flag();
    app.iosIsSSO = remote["MOB_ISIOSSSO"].flag();
    app.adMobIdInt = remote["MOB_ADMOBANDRINTID"].text();
    app.adMobIdIosInt = remote["MOB_ADMOBIOSINTID"].text();
    app.applAndrId = remote["MOB_applAndrId"].text();
    app.applIosId = remote["MOB_applIosId"].text();
    app.vungleAndrId = remote["MOB_vungleAndrId"].text();
    app.vungleIosId = remote["MOB_vungleIosId"].text();
    app.isVideoAd = remote["MOB_ISVIDEOAD"].flag();
    app.remoteAppVer = remote["MOB_APPID"].text();
    app.mopubAndrBanner = remote["MOB_MOPUBANDRID"].text();
    app.mopubAndrInt = remote["MOB_MOPUBANDRINTID"].text();
    app.mopubIosBanner = remote["MOB_MOPUBIOSID"].text();
    app.mopubIosInt = remote["MOB_MOPUBIOSINTID"].text();
    app.numGamesInt = remote["MOB_NUMGAMEINT"].integer();
    // Stays off on iOS whatever the server sends, so `platform` has to be set before a record is
    // applied.
    app.isOgury = remote["MOB_ISOGURY"].flag() && app.platform != E_Platform::E_IOS;
    // Assigned only when the server sends a text. Otherwise the earlier value stays, which is true
    // at the start.
    if (!remote["MOB_ISADIOS"].text().empty())
        app.isIosAd = remote["MOB_ISADIOS"].flag();
    app.isBannerMediation = remote["MOB_ISBANNERMED"].flag();
}

/// Kept clear of the limits of its type, since purchases and games add to it and take from it.
int balanceOf(const Value& value) {
    constexpr int kLimit = 1'000'000'000;
    // 2000000000 is cut to 1000000000, which leaves a 32-bit `int` room for more than another
    // thousand million.
    return std::clamp(value.integer(), -kLimit, kLimit);
}

void applyPlayer(const Variables& record) {
    // The record's values get a further `unescape` here, for the three profile texts only. The
    // fallback text passes through it as well.
    const auto decodedAgain = [&record](const char* key) { return Utils::unescape(record[key].text("Sconosciuto")); };

    mobSettings().gdpr_counter = record["msgcount"].flag();
    mobSettings().newUser = record["newuser"].flag();
    MobUtils::trackVar("newuser", record["newuser"].text());

    PubSettings& player = pubSettings();
    // A record without this key counts as subscribed; only a key that is present can turn it off.
    player.isUserXPRM_Subscr = !record["XPRM_SUBSCR"].present() || record["XPRM_SUBSCR"].flag();
    player.connname = record["fb_local_connection"].text();
    player.timerper = record["timerper"].integer(kDefaultPollingPeriod);
    player.starttab = record["starttab"].integer(1);
    player.numgloves = balanceOf(record["numgloves"]);
    player.numCredits = balanceOf(record["numCredits"]);
    // "F" from the server becomes "N", but a missing key becomes "F". The comparison looks at the
    // raw value, so the fallback is not itself turned into "N".
    player.tipomazzo = record["tipomazzo"] == "F" ? "N" : record["tipomazzo"].text("F");
    player.userIdName = decodedAgain("useridName");
    player.userIdPic = decodedAgain("userIdPic");
    player.userIdUrl = decodedAgain("userIdProfileurl");
    player.sessionid = record["gamename"].present() ? record["gamename"].real() : 1;
    player.chatLocked = record["chatLocked"].flag();
    player.serveraddress = MobSettingsConfig::serverAddress();
    player.mieiPunti = record["mieiPunti"].text("1300");
}

} // namespace

std::string MobSettings::m_entry_point() {
    // No separator is needed, since the server address ends in "/".
    return MobSettingsConfig::serverAddress() + "m_index.php";
}

bool MobSettings::isUsableRecord(const Variables& record) {
    return remoteConfiguration(record).has_value();
}

bool MobSettings::refreshUserInfo(const Variables& record) {
    // Parsed before anything is written, which is what keeps the old state whole when the record
    // is refused.
    const auto remote = remoteConfiguration(record);
    if (!remote)
        return false;
    applyRemoteConfiguration(*remote);
    applyPlayer(record);
    return true;
}

void MobSettings::setupPubSettings(const Variables& record) {
    if (MobUtilsSSO::isSSOAvailable())
        MobUtilsSSO::loadFriends({}, {});
    else
        pubSettings().friendlist = "";
    // The result is not passed on, so a caller that must know whether the record applies has to
    // ask `isUsableRecord` first.
    refreshUserInfo(record);
}

MobSettings& mobSettings() {
    return perRun<MobSettings>();
}

} // namespace briscola
