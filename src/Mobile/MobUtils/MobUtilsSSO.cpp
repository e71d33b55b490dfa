/*
 * Stands between the game and the sign-in extension, and keeps the token, the callbacks and the
 * profile request in one `Bridge` per run. `init` connects the extension's signals; after that
 * every login goes through `startLogin` and comes back to `onLoginResult`, which stores the
 * identity before it tells the caller. `getUserInfo` then asks for the profile, and its answer or
 * its time limit ends in `finishProfileRequest`.
 */
#include "Mobile/MobUtils/MobUtilsSSO.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Application.h"
#include "Platform/Json.h"
#include "Platform/SignIn/SignInExtension.h"
#include "Utils/PubSettings.h"

namespace briscola::MobUtilsSSO {

namespace {

// Two minutes.
constexpr Millis kProfileTimeout{120000};

struct Bridge : Object {
    bool initialised = false;
    std::optional<AccessToken> accessToken;
    StartScreen startScreen;
    LoginCallback loginCallback;
    ProfileCallback profileCallback;
    /// Owns the answer and the time limit of the profile request under way.
    Object profileRequest;
    // Only the latest post is kept; none before the first `publish`.
    std::optional<Post> lastPost;
    Callback friendsRequestCallback;
};

Bridge& bridge() {
    return perRun<Bridge>();
}

void onLoginResult(const LoginResult& result) {
    // Or every retry would skip the sign-in choice, and with it the way in as a guest.
    if (result.oldTokenRefused)
        bridge().accessToken.reset();
    if (result.outcome == LoginResult::Outcome::Accepted) {
        bridge().accessToken = result.accessToken;
        // Set before the callback runs, because `MobLogin` reads the id from there, or puts the
        // settled one back.
        pubSettings().pid = result.accessToken.userId;
        // A copy, since the callback may replace itself.
        if (const LoginCallback callback = bridge().loginCallback)
            callback(true, result.accessToken.token, false, "");
    } else if (const LoginCallback callback = std::exchange(bridge().loginCallback, nullptr)) {
        const bool cancelled = result.outcome == LoginResult::Outcome::Cancelled;
        // The `failed` argument is false here too; a refusal shows in the first argument, and only
        // the text tells a cancelled login from an error.
        callback(false, "", false, cancelled ? "login canceled by user" : "login error: " + result.error);
    }
}

void startLogin() {
    signInExtension().logIn({"public_profile", "user_friends", "email"}, onLoginResult);
}

void onExtensionReady() {
    // A saved token is only noted here; `loginFacebook` finds it and starts the login without
    // showing the choice.
    if (auto saved = SignInExtension::savedToken())
        bridge().accessToken = std::move(saved);
    else
        startLogin();
}

void traceDeepLink(const std::string& link) {
    const std::string decoded = urlDecode(link).value_or(link);
    // Cuts the link before its token, so that it stays out of the trace:
    // "app?x=1&access_token=abc" leaves "app?x=1&". Without that word `find` gives `npos` and the
    // whole link is traced. Decoding comes first, so an encoded spelling of the word is found too.
    trace("deep link: " + decoded.substr(0, decoded.find("access_token")));
}

void finishProfileRequest(const std::optional<Variables>& profile) {
    // Ends both the time limit and the wait for the answer, so whichever comes second cannot
    // finish the request again.
    bridge().profileRequest.endCallbacks();
    if (const ProfileCallback callback = std::exchange(bridge().profileCallback, nullptr))
        callback(profile.has_value(), profile.value_or(Variables{}));
}

} // namespace

void setStartScreen(StartScreen screen) {
    bridge().startScreen = std::move(screen);
}

void init() {
    // A second call does nothing, which avoids connecting the handlers twice.
    if (std::exchange(bridge().initialised, true))
        return;
    SignInExtension& extension = signInExtension();
    // Connected before `extension.init`, so that a signal raised during it is not missed.
    extension.initialised.connect(bridge(), onExtensionReady);
    extension.invoked.connect(bridge(), traceDeepLink);
    extension.init(MobSettingsConfig::fbAppid);
}

bool isSSOAvailable() {
    // Tells that `init` has been called, not that the extension has reported itself ready.
    return bridge().initialised;
}

void loginFacebook(LoginCallback callback) {
    bridge().loginCallback = std::move(callback);
    if (bridge().accessToken) {
        MobUtils::trackAction("loginSSO", "alreadyloggedin");
        startLogin();
    } else if (const auto& drawLogin = bridge().startScreen.drawLogin) {
        // The choice calls `onSSOLogin` without a callback, so the one stored above stays in use.
        drawLogin([] { onSSOLogin(); });
    }
}

void onSSOLogin(LoginCallback callback) {
    // An empty callback means to keep the one that is already waiting.
    if (callback)
        bridge().loginCallback = std::move(callback);
    MobUtils::trackAction("loginSSO", "showloginui");
    startLogin();
}

void getUserInfo(ProfileCallback callback) {
    MobUtils::trackAction("utillsSSO", "getUserInfo");
    if (const auto& setStatus = bridge().startScreen.setStatus)
        setStatus(MobLocalization::L_RET_INFO_USER);

    bridge().profileCallback = std::move(callback);
    Object& request = bridge().profileRequest;
    // Drops the time limit of an earlier request, which would otherwise cut this one short.
    request.endCallbacks();
    request.after(kProfileTimeout, [] {
        MobUtils::trackAction("getuserinfoSSO", "timeout");
        finishProfileRequest(std::nullopt);
    });
    signInExtension().graphGet("v3.3/me", "fields=name,email,picture&metadata=0", request,
                               [](const std::string& answer) { finishProfileRequest(parseJsonObject(answer)); });
}

void publish(Post post) {
    bridge().lastPost = std::move(post);
}

const std::optional<Post>& lastPost() {
    return bridge().lastPost;
}

void loadFriends(const Variables& /*parameters*/, const Callback& /*callback*/) {}

void app_request(const std::string& /*message*/, Callback callback) {
    bridge().friendsRequestCallback = std::move(callback);
}

} // namespace briscola::MobUtilsSSO
