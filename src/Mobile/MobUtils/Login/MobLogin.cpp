/*
 * Carries a sign-in from the bridge's login, through the profile request, to a `SignInRecord` or
 * an error message. `login` and `newLogin` store the caller's callback in the shared `Flow`, and
 * both lead to `ssoLoginCallBack` and then `getMyProfileCB`. `settle` empties that callback, which
 * is how the later steps recognise an answer that comes too late.
 */
#include "Mobile/MobUtils/Login/MobLogin.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/MobUtilsSSO.h"
#include "Mobile/Viewer/Start/Splash.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "common/Text.h"

namespace briscola::MobLogin {

namespace {

struct Flow {
    /// None once the player is settled.
    ResultCallback callBack;
    // The player's id at the time of `settle`, put back when a late login overwrites it.
    std::string settledId;
};

Flow& flow() {
    return perRun<Flow>();
}

void report(const std::optional<SignInRecord>& record, const std::string& message = "") {
    // A copy, since the callback may settle the player.
    if (const ResultCallback callBack = flow().callBack)
        callBack(record, message);
}

std::string firstTwoWords(const std::string& name) {
    // "Anna Maria Prova" becomes "Anna Maria"; a name of one word is returned unchanged.
    const auto words = split(name, ' ');
    return words.size() < 2 ? name : words[0] + " " + words[1];
}

std::string profileLink(const std::string& uid) {
    return MobSettingsConfig::socialAddress + "/" + urlEncode(uid);
}

void getMyProfileCB(bool success, const Variables& profile, const std::string& token) {
    // The player was settled while the profile was under way, so neither the status text nor the
    // picture may change.
    if (!flow().callBack)
        return;
    if (success)
        Splash::mySingleton().txtStatus->setHtmlText(MobLocalization::L_RET_INFO_USER_DONE_2);
    // A profile without a name counts as a failure, even if the request succeeded.
    if (!success || !profile["name"].present()) {
        MobUtils::trackError("getMyProfileCB", "no usable profile");
        report(std::nullopt, MobLocalization::L_LOGIN_ERR_RETRY);
        return;
    }
    // The bridge stored this id when it accepted the login; the profile itself is not asked for
    // one.
    const std::string uid = pubSettings().pid;
    Utils::myPic() = MobSettingsConfig::pictureAddress(uid);
    report(SignInRecord{
        uid,
        {profile["email"].text(), firstTwoWords(profile["name"].text()), profileLink(uid), Utils::getFbPic()},
        token});
}

void ssoLoginCallBack(bool accepted, const std::string& token, bool failed, const std::string& errorText) {
    if (!flow().callBack) {
        // The bridge has just put the id of this late login in the player's place.
        pubSettings().pid = flow().settledId;
    } else if (accepted && !failed) {
        // The token travels in the capture because the profile answer does not bring it, and the
        // record needs it.
        MobUtilsSSO::getUserInfo(
            [token](bool success, const Variables& profile) { getMyProfileCB(success, profile, token); });
    } else {
        // The message is shown as HTML, so the plain error text has to be escaped.
        report(std::nullopt, escapeHtml(errorText));
    }
}

} // namespace

void login(ResultCallback callback) {
    flow().callBack = std::move(callback);
    // Must precede the availability check, which is true only once `init` has been called.
    MobUtilsSSO::init();
    if (MobUtilsSSO::isSSOAvailable())
        MobUtilsSSO::loginFacebook(ssoLoginCallBack);
    else
        report(std::nullopt, MobLocalization::L_FACEBOOK_REQUIRED);
}

void newLogin(ResultCallback callback) {
    flow().callBack = std::move(callback);
    // Unlike `login`, this neither initialises the bridge nor goes through the start screen's
    // sign-in choice.
    MobUtilsSSO::onSSOLogin(ssoLoginCallBack);
}

void settle() {
    // Replaces the whole `Flow`, which drops the callback and notes the current id in one step.
    flow() = {.settledId = pubSettings().pid};
}

SignInRecord developmentRecord() {
    using namespace MobSettingsConfig;
    return {debugUserId, {debugUserEmail, debugUserName, profileLink(debugUserId), pictureAddress(debugUserId)}, ""};
}

} // namespace briscola::MobLogin
