#pragma once

#include "server/handlers/Call.h"
#include "server/storage/Database.h"

/// The stand-in for a sign-in provider.
namespace briscola::server {

/// Makes an account and answers its id and its access token.
HttpResponse graphLogin(Database& database, const Environment& environment, const HttpRequest& request);

/// Answers the profile of the account whose token the request bears.
HttpResponse graphProfile(Database& database, const Environment& environment, const HttpRequest& request);

} // namespace briscola::server
