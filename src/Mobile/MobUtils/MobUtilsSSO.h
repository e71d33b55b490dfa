#pragma once

#include "Platform/Object.h"
#include "common/Variables.h"

#include <optional>
#include <string>

/// The app's only contact with the sign-in extension: `init`, then `loginFacebook` or `onSSOLogin`, then `getUserInfo`.
/// The callbacks are kept, so pass them through `guarded`. A new one replaces the one before.
namespace briscola::MobUtilsSSO {

/// `timedOut` is always false: a login has no time limit.
using LoginCallback =
    std::function<void(bool accepted, const std::string& token, bool timedOut, const std::string& errorText)>;
/// The profile has "name", "email" and "picture.data.url", as far as the server knows them; it is empty on a failure.
using ProfileCallback = std::function<void(bool success, const Variables& profile)>;

/// What the bridge needs of the start screen, which lies in a higher layer.
struct StartScreen {
    /// Draws the sign-in choice, whose Facebook button runs `action`.
    std::function<void(Callback action)> drawLogin;
    /// Writes into the status line.
    std::function<void(const std::string& html)> setStatus;
};

void setStartScreen(StartScreen screen);

/// Once a run. When the extension then finds no saved token, it starts a login by itself.
void init();
bool isSSOAvailable();

/// Starts the login at once when a token is held; otherwise has the sign-in choice drawn.
void loginFacebook(LoginCallback callback);
/// Starts the login; without a `callback`, the one already kept gets the result. An accepted login sets the player's id
/// first; any other outcome makes the bridge forget the callback.
void onSSOLogin(LoginCallback callback = {});

/// Calls back once, within two minutes.
void getUserInfo(ProfileCallback callback);

// The social features. Nothing is sent and no callback is ever called.

struct Post {
    std::string message;
    std::string description;
    std::string appAddress;
    std::string pictureAddress;
    std::string actionText;
    Callback callback;
};

void publish(Post post);
const std::optional<Post>& lastPost();
void loadFriends(const Variables& parameters, const Callback& callback);
void app_request(const std::string& message, Callback callback);

} // namespace briscola::MobUtilsSSO
