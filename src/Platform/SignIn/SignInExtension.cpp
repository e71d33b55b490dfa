/*
 * Signs the player in at the game server and keeps the resulting token for later runs. logIn
 * stores the callback, then either verifies a token it already has or shows the panel, whose
 * confirmed name goes to createAccount. Success passes through accept and errors through fail;
 * these and a cancel all end in finish, which clears the login's state before it calls back.
 * Requests of a login belong to _login, so that finish can end them together, while graphGet
 * leaves its request to the caller's owner.
 */
#include "Platform/SignIn/SignInExtension.h"

#include "Platform/Application.h"
#include "Platform/Display/Stage.h"
#include "Platform/Json.h"
#include "Platform/Runtime.h"
#include "Platform/SignIn/SignInPanel.h"
#include "Platform/Store.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr std::string_view kStoreName = "SignInSaved";
constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;

/// One profile may be used with several servers, and none of them may see another's token.
std::string storeKey(std::string_view field) {
    return std::string(field) + "@" + runtime().options().serverAddress;
}

/// Nothing unless both are there and the token can travel in an HTTP header.
std::optional<AccessToken> tokenOf(const Value& token, const Value& userId) {
    const std::string text = token.text();
    // The range runs from '!' to '~', so spaces, line breaks and bytes outside ASCII are refused.
    // An empty text passes this test, which is why it is checked separately below.
    const bool printable = std::ranges::all_of(text, [](char c) { return c > ' ' && c <= '~'; });
    if (text.empty() || !printable || userId.text().empty())
        return std::nullopt;
    return AccessToken{.token = text, .userId = userId.text()};
}

/// The provider knows best whose token it is: with a damaged id saved, the server would refuse the player for good.
AccessToken withOwnerFrom(const std::string& profile, const AccessToken& saved) {
    // The id from the profile wins. If the answer has no readable id, tokenOf yields nothing and
    // the saved pair is used unchanged.
    return tokenOf(saved.token, parseJsonObject(profile).value_or(Variables{})["id"]).value_or(saved);
}

void save(const AccessToken& token) {
    Store store(kStoreName);
    store.set(storeKey("token"), token.token);
    store.set(storeKey("user"), token.userId);
    if (!store.flush())
        trace("The account could not be saved; it will last for this run only.");
}

} // namespace

SignInExtension::~SignInExtension() {
    // The panel was added to the stage, so it has to be taken away explicitly.
    discard(_panel);
}

void SignInExtension::init(std::string applicationId) {
    after(kFrame, [this, scheme = "fb" + std::move(applicationId) + "://"] {
        initialised.notify();
        for (const std::string& argument : runtime().options().arguments) {
            if (argument.starts_with(scheme))
                invoked.notify(argument);
        }
    });
}

std::optional<AccessToken> SignInExtension::savedToken() {
    const Store store(kStoreName);
    return tokenOf(store[storeKey("token")], store[storeKey("user")]);
}

void SignInExtension::logIn(std::vector<std::string> permissions, LoginCallback done) {
    _permissions = std::move(permissions);
    // An old callback means that a login is already running. It now reports to the new callback,
    // with the new permissions, and the old callback is not called.
    if (std::exchange(_done, std::move(done)))
        return;
    // This run's token comes first, since it is there even if saving it failed.
    if (const auto known = _current ? _current : savedToken())
        verify(*known);
    else
        showPanel();
}

void SignInExtension::graphGet(const std::string& node, const std::string& query, const Object& owner,
                               std::function<void(const std::string&)> done) const {
    fetch({.url = graphAddress() + "/" + node + "?" + query, .bearerToken = _current ? _current->token : ""}, owner,
          [done = std::move(done)](const HttpResponse& response) { done(response.ok() ? response.body : ""); });
}

void SignInExtension::verify(const AccessToken& saved) {
    fetch({.url = graphAddress() + "/v3.3/me?fields=name", .bearerToken = saved.token}, _login,
          [this, saved](const HttpResponse& response) {
              // Remembered until finish, so that an account made in the panel after a 401 is still
              // reported together with the refusal of the old token. Other failures, such as a
              // lost connection, end the login without the panel, so an outage does not lead the
              // player to replace a good account.
              _oldTokenRefused = response.status == kUnauthorized;
              if (response.ok())
                  accept(withOwnerFrom(response.body, saved));
              else if (_oldTokenRefused)
                  showPanel();
              else
                  fail(response.failureText());
          });
}

void SignInExtension::showPanel() {
    _panel = stage().add<SignInPanel>();
    _panel->confirmed.connect(*this, [this](const std::string& name) { createAccount(name); });
    _panel->cancelled.connect(*this, [this] { finish({.outcome = LoginResult::Outcome::Cancelled}); });
}

void SignInExtension::createAccount(const std::string& name) {
    fetch({.url = graphAddress() + "/login", .body = Variables{{"name", name}}.encode()}, _login,
          [this](const HttpResponse& response) {
              // A refused name keeps the login open: the panel stays and the player can try again.
              // Other failures finish it.
              if (response.status == kBadRequest) {
                  _panel->refuse("Questo nome non è valido: provane un altro");
                  return;
              }
              const Variables answer = parseJsonObject(response.body).value_or(Variables{});
              const auto token = tokenOf(answer["access_token"], answer["user_id"]);
              if (!response.ok() || !token) {
                  fail(response.ok() ? "unreadable answer" : response.failureText());
                  return;
              }
              // Saved before accept, because accept runs the login callback, which may already ask
              // for savedToken.
              save(*token);
              accept(*token);
          });
}

void SignInExtension::accept(AccessToken token) {
    token.permissions = _permissions;
    _current = token;
    finish({.outcome = LoginResult::Outcome::Accepted, .accessToken = std::move(token)});
}

void SignInExtension::fail(std::string error) {
    finish({.error = std::move(error)});
}

void SignInExtension::finish(LoginResult result) {
    result.oldTokenRefused = std::exchange(_oldTokenRefused, false);
    _login.endCallbacks();
    discard(_panel);
    // The callback is taken out before it is called, and called last, so that it can start a new
    // login straight away without being mistaken for a takeover.
    if (const LoginCallback done = std::exchange(_done, nullptr))
        done(result);
}

SignInExtension& signInExtension() {
    return perRun<SignInExtension>();
}

std::string SignInExtension::graphAddress() {
    return runtime().options().serverAddress + "graph";
}

} // namespace briscola
