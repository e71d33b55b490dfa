#pragma once

#include "Platform/Runtime.h"
#include "Platform/SignIn/SignInExtension.h"

/// The settings of a build.
namespace briscola::MobSettingsConfig {

/// The game server's base address; ends in "/".
inline const std::string& serverAddress() {
    return runtime().options().serverAddress;
}

/// The sign-in provider's API, for which the game server stands in; "/" and a user id follow it.
inline std::string graphAddress() {
    return SignInExtension::graphAddress();
}

inline const std::string appstoreUrl = "https://example.org/briscola/ios";
/// The page that hosts the web build; ends in "/".
inline const std::string canvasUrl = "https://example.org/briscola/";
inline const std::string supportEmail = "supporto@example.org";
inline const std::string fbAppid = "100000000000001";

} // namespace briscola::MobSettingsConfig
