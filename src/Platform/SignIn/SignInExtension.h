#pragma once

#include "Platform/Http.h"
#include "Platform/Signal.h"

#include <optional>
#include <string>
#include <vector>

namespace briscola {

class SignInPanel;

struct AccessToken {
    /// The credential. Never trace it.
    std::string token;
    std::string userId;
    /// Those asked for at the login; none is ever declined, and a token does not expire.
    std::vector<std::string> permissions;
};

struct LoginResult {
    enum class Outcome { Accepted, Cancelled, Failed };

    Outcome outcome = Outcome::Failed;
    AccessToken accessToken;
    std::string error;
    /// The server no longer knows the token that was held before this login.
    bool oldTokenRefused = false;
};

/// Single sign-on, served by the game server's own accounts under "graph/". The token is kept between runs, for that
/// server only.
class SignInExtension : public Object {
public:
    using LoginCallback = std::function<void(const LoginResult&)>;

    ~SignInExtension() override;

    /// Soon after `init`, never inside it.
    Signal<> initialised;
    /// After `initialised`, with each launch argument that is a link into the app: "fb<application id>://...".
    Signal<const std::string&> invoked;

    void init(std::string applicationId);
    static std::optional<AccessToken> savedToken();
    /// The root of the profile service, without a closing "/".
    static std::string graphAddress();

    /// Accepts the saved token if the server still knows it; otherwise shows the panel that makes an account. A call
    /// made while a login is under way takes that login over.
    void logIn(std::vector<std::string> permissions, LoginCallback done);

    /// Gets `node` for the signed-in user. `done` receives the answer's text, which is empty after a failure.
    void graphGet(const std::string& node, const std::string& query, const Object& owner,
                  std::function<void(const std::string&)> done) const;

private:
    void verify(const AccessToken& saved);
    void showPanel();
    void createAccount(const std::string& name);
    void accept(AccessToken token);
    void fail(std::string error);
    void finish(LoginResult result);

    LoginCallback _done;
    std::vector<std::string> _permissions;
    /// Of this run's login; it serves even when the profile directory cannot be written.
    std::optional<AccessToken> _current;
    bool _oldTokenRefused = false;
    Ptr<SignInPanel> _panel;
    /// Owns the replies of the login under way.
    Object _login;
};

SignInExtension& signInExtension();

} // namespace briscola
