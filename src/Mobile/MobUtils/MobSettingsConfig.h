#pragma once

#include "Platform/Application.h"
#include "Platform/Runtime.h"
#include "Platform/SignIn/SignInExtension.h"
#include "common/Variables.h"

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

inline std::string pictureAddress(const std::string& userId) {
    return graphAddress() + "/" + urlEncode(userId) + "/picture?width=200";
}

/// The app's page in the Android store.
inline std::string marketUrl() {
    return "market://details?id=" + Application::id();
}

inline const std::string appstoreUrl = "https://example.org/briscola/ios";
/// The page that hosts the web build; ends in "/".
inline const std::string canvasUrl = "https://example.org/briscola/";
inline const std::string supportEmail = "supporto@example.org";
inline const std::string fbAppid = "100000000000001";
/// Where profiles are on the web; "/" and a user id follow it.
inline const std::string socialAddress = "https://example.org/profiles";
inline const std::string defaultGamePassword = "asso";

// The development identity of the debug mode. Only a server started with --allow-debug-login lets it in.
inline const std::string debugUserId = "developer";
inline const std::string debugUserName = "Mario Prova";
inline const std::string debugUserEmail = "developer@example.org";

} // namespace briscola::MobSettingsConfig
