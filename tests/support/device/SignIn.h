#pragma once

#include "support/device/Device.h"

namespace briscola::test {

/// An account of the sign-in provider, for tests without a server.
struct ScriptedAccount {
    std::string userId = "42";
    std::string token = "secret-token";
    std::string name = "Anna Rossi";
};

/// The addresses under which `ScriptedNetwork` files the provider's requests.
std::string loginAddress();
std::string tokenCheckAddress();
std::string profileAddress();

/// Makes every login give `account`, and answers 401 to any token but its own.
void scriptAccount(Device& device, const ScriptedAccount& account = {});

bool signInPanelShown();

// Each waits for the sign-in panel and throws when it does not come.

/// Types `name`, presses Enter, and waits for the panel to close.
void completeSignIn(Device& device, std::string_view name = "Anna Rossi");
void cancelSignIn(Device& device);

} // namespace briscola::test
