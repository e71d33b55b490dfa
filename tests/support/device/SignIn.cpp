/*
 * Scripts the sign-in provider on the device's network and works the sign-in panel by typing and
 * tapping. The waits run on virtual time and throw when the panel has not opened or closed within
 * the default limit of a minute.
 */
#include "support/device/SignIn.h"

#include "Platform/SignIn/SignInExtension.h"
#include "Platform/SignIn/SignInPanel.h"

#include <stdexcept>

namespace briscola::test {

namespace {

void waitForPanel(Device& device, bool shown) {
    if (!device.advanceUntil([shown] { return signInPanelShown() == shown; }))
        throw std::runtime_error(shown ? "the sign-in panel does not open" : "the sign-in panel does not close");
}

} // namespace

std::string loginAddress() {
    return SignInExtension::graphAddress() + "/login";
}

std::string tokenCheckAddress() {
    return SignInExtension::graphAddress() + "/v3.3/me?fields=name";
}

// Scripts are found by the exact address, so this longer one needs an entry of its own beside the
// token check.
std::string profileAddress() {
    return tokenCheckAddress() + ",email,picture&metadata=0";
}

void scriptAccount(Device& device, const ScriptedAccount& account) {
    device.network.answerText(loginAddress(),
                              R"({"access_token":")" + account.token + R"(","user_id":")" + account.userId + R"("})");
    // Captures the account by copy, since the handler stays in the network after this call
    // returns.
    const auto profile = [account](const SentRequest& request) -> HttpResponse {
        if (request.http.bearerToken != account.token)
            return {.status = 401};
        return {.status = 200, .body = R"({"id":")" + account.userId + R"(","name":")" + account.name + R"("})"};
    };
    device.network.on(tokenCheckAddress(), profile);
    device.network.on(profileAddress(), profile);
}

bool signInPanelShown() {
    return !Device::shown<SignInPanel>().empty();
}

void completeSignIn(Device& device, std::string_view name) {
    waitForPanel(device, true);
    device.type(std::string(name) + "\n");
    waitForPanel(device, false);
}

// Returns right after the tap, without waiting for the panel to close.
void cancelSignIn(Device& device) {
    waitForPanel(device, true);
    device.tapText(SignInPanel::kCancelLabel);
}

} // namespace briscola::test
