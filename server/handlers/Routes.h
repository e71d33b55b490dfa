#pragma once

#include "server/handlers/Call.h"
#include "server/storage/Database.h"

namespace briscola::server {

enum class EntryPoint { Base, Phone };

/// How the request that `body` names uses the database, if it names one.
std::optional<Access> routeAccess(EntryPoint entryPoint, std::string_view body);
/// The name of the request that `body` names; empty when it names none.
std::string_view routeName(EntryPoint entryPoint, std::string_view body);
/// Whether the request that `body` names has a reply that is the same for everybody who may ask.
bool routeBuildsSharedReply(EntryPoint entryPoint, std::string_view body);
/// Whether the request that `body` names is a contended write.
bool routeContends(EntryPoint entryPoint, std::string_view body);

/// Finds the handler that `request` names, checks who is asking and runs it in a transaction.
HttpResponse dispatch(Database& database, const Environment& environment, EntryPoint entryPoint,
                      const HttpRequest& request);

} // namespace briscola::server
