#pragma once

#include "Mobile/MobUtils/Login/SignInRecord.h"

#include <functional>
#include <optional>

/// The sign-in with an account: from the provider's login, through the profile, to a sign-in record.
namespace briscola::MobLogin {

/// Gets a record, or none and the HTML message to show. It is kept, so pass it through `guarded`.
using ResultCallback = std::function<void(const std::optional<SignInRecord>& record, const std::string& message)>;

/// The first sign-in.
void login(ResultCallback callback);
/// A guest's sign-in from the home screen: opens the provider's login at once.
void newLogin(ResultCallback callback);

/// Who the player is has been decided. A login that is still under way then reports nothing and leaves the player's id
/// as it is now.
void settle();

/// The record of the development identity, for the debug mode.
SignInRecord developmentRecord();

} // namespace briscola::MobLogin
